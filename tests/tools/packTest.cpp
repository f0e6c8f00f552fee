// The packer: fixture sources packed and read back through the game's own
// archive, image, font and scroller readers; its refusals; determinism.
#include <cstring>
#include <filesystem>
#include <vector>

#include "lib/credits.h"
#include "lib/idfFile.h"
#include "lib/pack.h"
#include "render/frameBuffer.h"
#include "render/images.h"
#include "resources/archive.h"
#include "support/headlessTest.h"
#include "tools/assetFixture.h"
#include "ui/fonts.h"
#include "ui/scroller.h"

namespace {

class PackTest : public HeadlessTest {
 protected:
  // The fixture sources are written again before every test, so a test that breaks or removes one
  // leaves the next test unaffected.
  void SetUp() override {
    HeadlessTest::SetUp();
    fixture::writeAll();
  }

  // Packs the fixture into the test's folder, where the game's readers look.
  static void packHere() {
    // Builds from the fixture's sources and writes the packed files into the current folder; an
    // ASSERT failing here ends only this helper, not the calling test.
    PackedData data;
    std::string error;
    ASSERT_TRUE(buildData(fixture::assetsDir, data, error)) << error;
    ASSERT_TRUE(writeData(data, ".", error)) << error;
  }

  // Reads from gameArchive, which the caller must have opened; the 0xEE fill shows which bytes the
  // member did not cover.
  static Bytes member(const char* name, uint16_t limit) {
    Bytes bytes(limit, 0xEE);
    readMember(gameArchive, name, bytes.data(), limit);
    EXPECT_EQ(archiveStatus, 0) << name;
    return bytes;
  }

  // Expects the build to fail and returns the refusal message for the caller to inspect.
  static std::string refusal() {
    PackedData data;
    std::string error;
    EXPECT_FALSE(buildData(fixture::assetsDir, data, error));
    return error;
  }
};

TEST_F(PackTest, ArchiveMembersReadBackThroughTheGamesReader) {
  packHere();
  // Opened once for every member read below and closed at the end of this test.
  openArchive(gameArchive, "VELLMOR.IDF");
  ASSERT_EQ(archiveStatus, 0);

  for (int slot = 1; slot <= 4; ++slot) {
    const Bytes font = member(("FONT" + std::to_string(slot) + ".FNT").c_str(), fontFileSize);
    // The member's bytes are viewed as a Font so the game's own width and height queries read
    // them.
    const Font& f = *reinterpret_cast<const Font*>(font.data());
    EXPECT_EQ(fontWidth(f), fixture::fontWidth(slot));
    EXPECT_EQ(fontHeight(f), fixture::fontHeight(slot));
    for (int code : {65, 35})
      for (int r = 0; r < fixture::fontHeight(slot); ++r) {
        const std::string row = fixture::glyphRow(slot, code, r);
        // A font member has a 16-byte header and then 16 bytes per character code, one byte per
        // glyph row with bit 7 as the leftmost pixel; for example row 2 of code 65 is byte 16 + 16
        // x 65 + 2 = 1058, and shifting it left by c moves column c into bit 7.
        for (size_t c = 0; c < row.size(); ++c)
          EXPECT_EQ((font[size_t(16 + 16 * code + r)] << c & 0x80) != 0, row[c] == '#')
              << slot << " " << code << " " << r;
      }
    // Byte 16 + 16 x 66 is the first row of code 66, which the fixture font does not give.
    EXPECT_EQ(font[16 + 16 * 66], 0) << "glyphs not given are empty";
  }

  // 768 bytes are 256 entries of three components; i / 3 is the entry and i % 3 the component.
  const Bytes normal = member("NORMAL.PAL", 768), play = member("DEFAULT.PAL", 768);
  for (int i = 0; i < 768; ++i) {
    EXPECT_EQ(normal[size_t(i)], fixture::paletteComponent(true, i / 3, i % 3));
    EXPECT_EQ(play[size_t(i)], fixture::paletteComponent(false, i / 3, i % 3));
  }

  // 55296 is 288 x 192; the map is stored column by column, so tile (tx, ty) is at byte tx x 192 +
  // ty.
  const Bytes map = member("MAP.MAP", 55296);
  for (int tx = 0; tx < 288; ++tx)
    for (int ty = 0; ty < 192; ++ty)
      ASSERT_EQ(map[size_t(tx * 192 + ty)], fixture::mapValue(tx, ty)) << tx << ", " << ty;

  const Bytes logoPalette = member("TARVO.PAL", 768);
  // Every logo palette component must fit the 0..63 range.
  for (uint8_t component : logoPalette) ASSERT_LE(component, 63);
  // Read with the largest limit, so that any byte past the picture's 64000 bytes would overwrite
  // the 0xEE fill.
  Bytes logo(65535, 0xEE);
  readMember(gameArchive, "TARVO.IMG", logo.data(), 65535);
  EXPECT_EQ(logo[63999 + 1], 0xEE) << "the logo is exactly one 320 x 200 picture";
  closeArchive(gameArchive);
}

TEST_F(PackTest, CreditsGiveTheScrollerItsFontTextAndEnd) {
  packHere();
  // The frame buffer and the scroller's buffer are set up before the member is read into
  // scrollerBuffer.
  initFrameBuffer();
  allocateScroller();
  openArchive(gameArchive, "VELLMOR.IDF");
  readMember(gameArchive, "CREDITS.SCR", scrollerBuffer, sizeof(ScrollerBuffer));
  closeArchive(gameArchive);
  ASSERT_EQ(archiveStatus, 0);

  // "* AA" then "A": the first lines rise into view, centred, the heading with bit 7.
  EXPECT_EQ(scrollerBuffer->text[12][19], 'A' | 128);
  // The two-character heading is centred over columns 19 and 20, the single "A" below it over
  // column 19.
  EXPECT_EQ(scrollerBuffer->text[12][20], 'A' | 128);
  EXPECT_EQ(scrollerBuffer->text[13][19], 'A');
  EXPECT_EQ(scrollerBuffer->text[13][18], ' ');
  // The row below the text stays blank.
  EXPECT_EQ(scrollerBuffer->text[14][19], ' ');
  // Stopped once the last row (13) has passed out at the top: 184 + 16 x 14.
  EXPECT_EQ(scrollerEndPosition(), 184 + 16 * 14);

  // The glyph's one pixel (0, 3) in its row colour, its shadow down and right.
  const auto& normal = scrollerBuffer->font[uint8_t('A')];
  // The glyph is indexed by row and then column, so [3][0] is pixel (0, 3): 13 for a plain row, 2
  // for its shadow at (1, 4), 1 for the background beside it, 33 for the same pixel in a heading
  // glyph.
  EXPECT_EQ(normal[3][0], 13);
  EXPECT_EQ(normal[4][1], 2);
  EXPECT_EQ(normal[3][1], 1);
  EXPECT_EQ(scrollerBuffer->font['A' | 128][3][0], 33);
  EXPECT_EQ(scrollerBuffer->font[uint8_t(' ')][3][0], 1);
}

// Frame buffer, fonts and then images are set up in that order before any table is read.
TEST_F(PackTest, ImagesLoadIntoEveryTableSlot) {
  packHere();
  initFrameBuffer();
  initFonts();
  loadAllImages();
  for (int t = 0; t < imageTableSourceCount; ++t) {
    const ImageTableSource& table = imageTableSources[t];
    // Slots run from each table's firstSlot for count slots, and every one must hold an image.
    for (int slot = table.firstSlot(); slot < table.firstSlot() + table.count(); ++slot) {
      const Image* image = imageAt(ImageTable(t), slot);
      ASSERT_NE(image, nullptr) << table.name << " " << slot;
      ASSERT_EQ(::imageWidth(*image), fixture::imageWidth(table, slot)) << table.name << " " << slot;
      ASSERT_EQ(::imageHeight(*image), fixture::imageHeight(slot)) << table.name << " " << slot;
      for (int y = 0; y < fixture::imageHeight(slot); ++y)
        for (int x = 0; x < fixture::imageWidth(table, slot); ++x)
          ASSERT_EQ(imagePixels(*image)[y * ::imageWidth(*image) + x], fixture::pixelValue(table, slot, x, y))
              << table.name << " " << slot << " at " << x << ", " << y;
    }
  }
  Bytes img;
  ASSERT_TRUE(readFileBytes("VELLMOR.IMG", img));
  size_t records = 0;
  // VELLMOR.IMG is walked as records, each a two-byte little-endian length followed by that many
  // bytes; a length of 0x10 0x00 at offset at moves on to at + 18, and the count must equal
  // imageRecordCount.
  for (size_t at = 0; at + 2 <= img.size(); at += 2 + size_t(img[at] | img[at + 1] << 8)) ++records;
  EXPECT_EQ(records, size_t(imageRecordCount)) << "nothing after the 207th record";
}

TEST_F(PackTest, InstructionsGetDosLineEnds) {
  packHere();
  Bytes txt;
  ASSERT_TRUE(readFileBytes("VELLMOR.TXT", txt));
  std::string expected;
  // Every line, the last one included, must end in "\r\n".
  for (const std::string& line : fixture::instructionLines) expected += line + "\r\n";
  EXPECT_EQ(std::string(txt.begin(), txt.end()), expected);
}

// Two builds from the same sources must match in memory and again once written to two folders.
TEST_F(PackTest, SameSourcesGiveTheSameBytes) {
  PackedData first, second;
  std::string error;
  ASSERT_TRUE(buildData(fixture::assetsDir, first, error)) << error;
  ASSERT_TRUE(buildData(fixture::assetsDir, second, error)) << error;
  EXPECT_EQ(first.idf, second.idf);
  EXPECT_EQ(first.img, second.img);
  EXPECT_EQ(first.txt, second.txt);
  std::filesystem::create_directory("again");
  ASSERT_TRUE(writeData(first, ".", error) && writeData(second, "again", error)) << error;
  for (const char* name : {"VELLMOR.IDF", "VELLMOR.IMG", "VELLMOR.TXT"}) {
    Bytes a, b;
    ASSERT_TRUE(readFileBytes(name, a) && readFileBytes(std::string("again/") + name, b));
    EXPECT_EQ(a, b) << name;
  }
}

// A source that breaks a format or a drawing limit, and the place and words
// the refusal must name.
struct Broken {
  const char* what;
  std::string file, text;
  int line;  // 0: the refusal names the file alone
  std::string words;
};

// Each broken source is the fixture's own text with one change, so the refusal can come only from
// that change.
std::vector<Broken> brokenSources() {
  using namespace fixture;
  const ImageTableSource& hero = tableNamed("hero");
  // Replaces one slot's rows in the hero table and keeps every other slot as the fixture gives it.
  auto heroWith = [&](int slot, std::vector<std::string> rows) {
    return imageTableText(hero, [&](int s) { return s == slot ? rows : imageRows(hero, s); });
  };
  // 101 columns is one past the 100 that drawSprite draws, and 71 rows one past 70.
  const std::string wide = heroWith(5, {std::string(101, '#')});
  const std::string tall = imageTableText(tableNamed("dragon"), [&](int s) {
    return s == 0 ? std::vector<std::string>(71, "#") : imageRows(tableNamed("dragon"), s);
  });
  const std::string uneven = heroWith(3, {"##", "#"});
  const std::string stranger = heroWith(4, {"#z#"});
  std::string bright = imageTableText(tableNamed("items"));
  // Raises one legend value from 50 to 200, above the 0..127 range that sprites use.
  bright.replace(bright.find("b 50"), 4, "b 200");
  // Appends a second block for slot 2 after the table's own.
  const std::string twice = imageTableText(tableNamed("bat")) + "image 2 again\n#\n";
  const std::string empty = imageTableText(
      tableNamed("bat"), [](int s) { return s == 4 ? std::vector<std::string>{} : imageRows(tableNamed("bat"), s); });
  std::string missing = imageTableText(tableNamed("bat"));
  const size_t slot4 = missing.find("image 4 ");
  // Erases slot 4's block up to and including the blank line that follows it, so the slot is
  // missing altogether.
  missing.erase(slot4, missing.find("\n\n", slot4) + 2 - slot4);
  std::string font1 = fontText(1);
  // Skips the 11 characters of "glyph 65 A\n" and replaces the first five characters of the
  // glyph's first row with nine, wider than the 8 a glyph allows.
  font1.replace(font1.find("glyph 65 A\n") + 11, 5, "#.#.#.#.#");
  std::string palette = paletteText(false);
  // Replaces nine characters from entry 4's start so that its first component reads 64.
  palette.replace(palette.find("4: "), 9, "4: 64 1 1");
  std::vector<std::string> longText = instructionLines;
  longText.push_back(std::string(61, 'x'));
  const std::string shortMap = mapText(192, 5, mapRow(5).substr(1));
  std::string startRow = mapRow(162);
  // The hero's start tile (133, 162) is turned into '~', which the case calls water.
  startRow[133] = '~';
  const std::string blockedStart = mapText(192, 162, startRow);
  return {
      {"a sprite over 100 wide", "images/hero.txt", wide, lineOf(wide, "image 5 "),
       "drawSprite draws nothing over 100 x 70"},
      {"a sprite over 70 high", "images/dragon.txt", tall, lineOf(tall, "image 0 "),
       "drawSprite draws nothing over 100 x 70"},
      {"rows of unequal length", "images/hero.txt", uneven, lineOf(uneven, "image 3 ") + 2, "wide"},
      {"a character not in the legend", "images/hero.txt", stranger, lineOf(stranger, "image 4 ") + 1,
       "'z' is not in the legend"},
      {"a sprite pixel that would vanish", "images/items.txt", bright, lineOf(bright, "image 29 ") + 1,
       "sprites use 0..127"},
      {"a slot given twice", "images/bat.txt", twice, lineOf(twice, "image 2 again"), "slot 2 is given twice"},
      {"an image without rows", "images/bat.txt", empty, lineOf(empty, "image 4 "), "image 4 has no rows"},
      {"a slot left out", "images/bat.txt", missing, 0, "image 4 is missing"},
      {"a legend value over 255", "images/pads.txt", "legend\nx 256\nend\n", 2, "value from 0 to 255"},
      {"a glyph over 8 wide", "fonts/FONT1.txt", font1, lineOf(font1, "glyph 65") + 1, "a glyph is at most 8 x 16"},
      {"a font over 16 high", "fonts/FONT2.txt", "width 5\nheight 17\n", 2, "a glyph is at most 8 x 16"},
      {"a palette component over 63", "palettes/DEFAULT.txt", palette, lineOf(palette, "4: "),
       "component 64 is over 63"},
      {"a palette short of entries", "palettes/NORMAL.txt", "0: 1 2 3\n", 0, "has 1 entries, not 256"},
      {"an instruction line over 60", "text/VELLMOR.txt", joined(longText), int(longText.size()),
       "the viewer shows 60"},
      {"more than 1000 lines", "text/VELLMOR.txt", std::string(1001, '\n'), 1001, "more than 1000 lines"},
      {"a map row short of 288", "map/world.txt", shortMap, 7 + 5, "map row 5 is 287 wide"},
      {"a map of 191 rows", "map/world.txt", mapText(191), 0, "the map has 191 rows"},
      {"the hero starting in water", "map/world.txt", blockedStart, 0, "start tile (133, 162) blocks"},
      {"a credits line over 40", "credits/CREDITS.txt", "\n" + std::string(41, 'x') + "\n", 2, "the credits show 40"},
      {"a credits font not 8 x 16", "credits/font.txt", "width 8\nheight 15\n", 0, "the credits' font is 8 x 16"},
  };
}

TEST_F(PackTest, RefusesBrokenSourcesNamingFileAndLine) {
  for (const Broken& broken : brokenSources()) {
    // All sources are rewritten and then just one file is overwritten, so each case carries a
    // single fault.
    fixture::writeAll();
    fixture::writeText(broken.file, broken.text);
    const std::string error = refusal();
    const std::string where = broken.line > 0
                                  ? fixture::place(broken.file, broken.line)
                                  : (std::filesystem::path(fixture::assetsDir) / broken.file).string() + ":";
    // rfind from position 0 returns 0 only when error starts with where.
    EXPECT_EQ(error.rfind(where, 0), 0u) << broken.what << ": " << error;
    EXPECT_NE(error.find(broken.words), std::string::npos) << broken.what << ": " << error;
  }
}

// The largest sprite drawSprite draws, 100 x 70, is packed; one more row or
// column is refused (above).
TEST_F(PackTest, TheLargestSpriteIsPacked) {
  using namespace fixture;
  // The dragon's slot 0 becomes a full 100 x 70 block, exactly at the limit the broken cases go
  // one past.
  const ImageTableSource& dragon = tableNamed("dragon");
  writeAll();
  writeText("images/dragon.txt", imageTableText(dragon, [&](int s) {
              return s == 0 ? std::vector<std::string>(70, std::string(100, '#')) : imageRows(dragon, s);
            }));
  PackedData data;
  std::string error;
  EXPECT_TRUE(buildData(assetsDir, data, error)) << error;
}

TEST_F(PackTest, RefusesAMissingSourceByName) {
  // The source removed here is written back by SetUp before the next test.
  std::filesystem::remove(std::filesystem::path(fixture::assetsDir) / "images/trophy.txt");
  EXPECT_EQ(refusal(), (std::filesystem::path(fixture::assetsDir) / "images/trophy.txt").string() + ": cannot be read");
}

}  // namespace
