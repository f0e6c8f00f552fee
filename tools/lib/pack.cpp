/*
 * Turns the text sources under an assets folder into the game's three data files. Packer holds the
 * assets root and the caller's error string. Each reader loads one source through readSource and
 * hands it to that format's builder, so the first failing step leaves its message in error and
 * every caller just returns false. archive gathers the fonts, palettes, map, logo and credits into
 * one member list for buildIdf, while images and instructions fill their own streams. buildData
 * runs the three in turn, and writeData stores what they made.
 */
#include "lib/pack.h"

#include <filesystem>

#include "lib/credits.h"
#include "lib/fontSource.h"
#include "lib/idfFile.h"
#include "lib/imageSources.h"
#include "lib/instructions.h"
#include "lib/logo.h"
#include "lib/palette.h"
#include "lib/worldMap.h"

namespace {

// A reference to the caller's string, so a refusal from any builder lands where buildData's caller
// reads it.
struct Packer {
  std::filesystem::path assets;
  std::string& error;

  // Sources are named relative to the assets root, such as "map/world.txt", and joined under it
  // here.
  bool source(const std::string& relative, SourceFile& file) {
    return readSource((assets / relative).string(), file, error);
  }

  bool palette(const std::string& relative, Bytes& bytes) {
    SourceFile file;
    return source(relative, file) && parsePalette(file, bytes, error);
  }

  bool font(int slot, FontSource& font) {
    SourceFile file;
    return source("fonts/FONT" + std::to_string(slot) + ".txt", file) && parseFont(file, font, error);
  }

  // Cleared first, then every table's images are appended in imageTableSources order; a failing
  // table stops the stream part-way.
  bool images(Bytes& stream) {
    stream.clear();
    for (const ImageTableSource& table : imageTableSources) {
      SourceFile file;
      std::vector<SourceImage> images;
      if (!source(std::string("images/") + table.name + ".txt", file) || !parseImageTable(file, table, images, error))
        return false;
      for (const SourceImage& image : images) appendImageRecord(image, stream);
    }
    return true;
  }

  bool credits(Bytes& bytes) {
    SourceFile font, shading, text;
    return source("credits/font.txt", font) && source("credits/shading.txt", shading) &&
           source("credits/CREDITS.txt", text) && buildCredits(font, shading, text, bytes, error);
  }

  bool worldMap(Bytes& bytes) {
    SourceFile file;
    return source("map/world.txt", file) && buildWorldMap(file, bytes, error);
  }

  bool instructions(Bytes& bytes) {
    SourceFile file;
    return source("text/VELLMOR.txt", file) && buildInstructions(file, bytes, error);
  }

  // The members in the order the game reads them.
  bool archive(Bytes& idf) {
    std::vector<IdfMember> members;
    // Five entries so a font is indexed by its slot, 1 to 4; entry 0 stays unused.
    FontSource fonts[5];
    for (int slot = 1; slot <= 4; ++slot) {
      if (!font(slot, fonts[slot])) return false;
      members.push_back({"FONT" + std::to_string(slot) + ".FNT", fontFile(fonts[slot])});
    }
    IdfMember normal{"NORMAL.PAL", {}}, play{"DEFAULT.PAL", {}}, map{"MAP.MAP", {}};
    if (!palette("palettes/NORMAL.txt", normal.data) || !palette("palettes/DEFAULT.txt", play.data) ||
        !worldMap(map.data))
      return false;
    IdfMember logoPalette{"TARVO.PAL", {}}, logoPicture{"TARVO.IMG", {}}, roll{"CREDITS.SCR", {}};
    SourceFile logo;
    // The logo is drawn with fonts 4 and 1, so the fonts must be parsed before it.
    if (!source("logo/logo.txt", logo) ||
        !buildLogo(logo, fonts[4], fonts[1], logoPalette.data, logoPicture.data, error))
      return false;
    if (!credits(roll.data)) return false;
    // The six members follow the four fonts in this fixed order, ten members in all.
    for (IdfMember* member : {&normal, &play, &map, &logoPalette, &logoPicture, &roll})
      members.push_back(std::move(*member));
    return buildIdf(members, idf, error);
  }
};

}  // namespace

bool buildData(const std::string& assetsDir, PackedData& data, std::string& error) {
  Packer packer{assetsDir, error};
  // The archive comes first, then the images and the instruction text; && stops at the first
  // refusal, so error names only that source and the later streams stay untouched.
  return packer.archive(data.idf) && packer.images(data.img) && packer.instructions(data.txt);
}

bool writeData(const PackedData& data, const std::string& outDir, std::string& error) {
  const std::filesystem::path dir(outDir);
  const std::pair<const char*, const Bytes*> files[] = {
      {"VELLMOR.IDF", &data.idf}, {"VELLMOR.IMG", &data.img}, {"VELLMOR.TXT", &data.txt}};
  // Each output name is paired with its stream so one loop writes all three; a failed write stops
  // the loop, and the files written before it remain.
  for (const auto& [name, bytes] : files)
    if (!writeFileBytes((dir / name).string(), *bytes)) {
      error = (dir / name).string() + ": cannot be written";
      return false;
    }
  return true;
}
