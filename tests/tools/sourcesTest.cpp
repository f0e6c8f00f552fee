// The game's own sources in assets/ that the data tools' owner keeps: they
// pack, and they keep what the drawing relies on.
#include <gtest/gtest.h>

#include <filesystem>

#include "lib/credits.h"
#include "lib/fontSource.h"
#include "lib/imageSources.h"
#include "lib/instructions.h"
#include "lib/logo.h"
#include "lib/palette.h"
#include "support/goldenPicture.h"

namespace {

std::string assetPath(const std::string& relative) {
  return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets" / relative).string();
}

SourceFile source(const std::string& relative) {
  SourceFile file;
  std::string error;
  EXPECT_TRUE(readSource(assetPath(relative), file, error)) << error;
  return file;
}

Bytes palette(const std::string& relative) {
  Bytes bytes;
  std::string error;
  EXPECT_TRUE(parsePalette(source(relative), bytes, error)) << error;
  return bytes;
}

FontSource font(const std::string& relative) {
  FontSource font;
  std::string error;
  EXPECT_TRUE(parseFont(source(relative), font, error)) << error;
  return font;
}

// Entry i + 128 is the night form of entry i: darker (by the eye's weights,
// as night may tint it blue), unless entry i is black already.
TEST(AssetSources, DefaultPaletteUpperHalfIsDarkerEntryByEntry) {
  const Bytes play = palette("palettes/DEFAULT.txt");
  ASSERT_EQ(play.size(), 768u);
  auto brightness = [&](int i) {
    return 299 * play[size_t(3 * i)] + 587 * play[size_t(3 * i + 1)] + 114 * play[size_t(3 * i + 2)];
  };
  for (int i = 0; i < 128; ++i) {
    if (brightness(i) == 0) {
      EXPECT_EQ(brightness(i + 128), 0) << "entry " << i;
    } else {
      EXPECT_LT(brightness(i + 128), brightness(i)) << "entry " << i;
    }
  }
}

TEST(AssetSources, FontsHaveTheirSizesAndEveryPrintableCharacter) {
  struct Expected {
    const char* file;
    int width, height;
  } fonts[] = {{"fonts/FONT1.txt", 5, 8},
               {"fonts/FONT2.txt", 5, 6},
               {"fonts/FONT3.txt", 6, 8},
               {"fonts/FONT4.txt", 9, 14},
               {"credits/font.txt", 8, 16}};
  for (const Expected& expected : fonts) {
    const FontSource f = font(expected.file);
    EXPECT_EQ(f.width, expected.width) << expected.file;
    EXPECT_EQ(f.height, expected.height) << expected.file;
    for (int code = 33; code < 127; ++code) {
      bool inked = false;
      for (int r = 0; r < f.height; ++r) inked = inked || f.glyphs[size_t(code)][size_t(r)] != 0;
      EXPECT_TRUE(inked) << expected.file << " has no glyph for " << char(code);
    }
  }
  // The longest message line, 51 characters, inside the message boxes' 265-pixel well.
  EXPECT_LE(51 * font("fonts/FONT1.txt").width, 265);
}

TEST(AssetSources, CreditsLogoTextAndCreditsPaletteBuild) {
  std::string error;
  Bytes credits, logoPalette, logo, text;
  ASSERT_TRUE(buildCredits(source("credits/font.txt"), source("credits/shading.txt"), source("credits/CREDITS.txt"),
                           credits, error))
      << error;
  const int end = credits[creditsEndOffset] | credits[creditsEndOffset + 1] << 8;
  EXPECT_GT(end, creditsBandTop + 16 * creditsLeadRows);
  EXPECT_LT(end, 32768) << "an end of 32768 or more would stop the roll at once";
  ASSERT_TRUE(
      buildLogo(source("logo/logo.txt"), font("fonts/FONT4.txt"), font("fonts/FONT1.txt"), logoPalette, logo, error))
      << error;
  ASSERT_EQ(logo.size(), 64000u);
  ASSERT_EQ(logoPalette.size(), 768u);
  // Painted from its description: the sky, stars, hills, chalice and lettering as looked at.
  EXPECT_TRUE(matchesGolden("logo", logo, logoWidth, logoHeight, logoPalette.data()));
  ASSERT_TRUE(buildInstructions(source("text/VELLMOR.txt"), text, error)) << error;
  EXPECT_EQ(palette("palettes/NORMAL.txt").size(), 768u);
}

// The renderer puts a level-n circle's corner 11, 21 or 32 pixels up and
// left of the light, so the masks are 22, 42 and 64 across.
TEST(AssetSources, LightAndDarkMasksAreCentredCirclesOfTheRendererSizes) {
  for (const char* name : {"lightMasks", "darkMasks"}) {
    const bool light = std::string(name) == "lightMasks";
    const ImageTableSource& table = imageTableSources[light ? 14 : 15];
    ASSERT_STREQ(table.name, name);
    std::vector<SourceImage> masks;
    std::string error;
    ASSERT_TRUE(parseImageTable(source(std::string("images/") + name + ".txt"), table, masks, error)) << error;
    const int sizes[] = {22, 42, 64};
    for (int level = 1; level <= 3; ++level) {
      const SourceImage& mask = masks[size_t(level - 1)];
      const int size = sizes[level - 1];
      ASSERT_EQ(mask.width, size) << name << " " << level;
      ASSERT_EQ(mask.height, size) << name << " " << level;
      auto at = [&](int x, int y) { return mask.pixels[size_t(y * size + x)]; };
      EXPECT_EQ(at(size / 2, size / 2), light ? 127 : 128) << name << " " << level;
      for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
        EXPECT_EQ(at(x, y), light ? 255 : 0) << name << " " << level << " corner";
    }
  }
}

}  // namespace
