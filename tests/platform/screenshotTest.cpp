// F12: the screen as shown, as a PNG file in screenshots/ beside the saved
// game, without the game ever seeing the key.
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/display.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/screenshot.h"
#include "support/goldenPicture.h"
#include "support/headlessTest.h"

namespace {

// Scan codes that the game's keyboard handler receives. SetUp empties it, so a leaked F12 would
// show here.
std::vector<uint8_t> seenByTheGame;

class ScreenshotTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    seenByTheGame.clear();
    platform::setKeyboardHandler([](uint8_t scan) { seenByTheGame.push_back(scan); });
    uint8_t palette[768];
    // (i * 7) % 64 keeps each of the 768 palette bytes within 0..63.
    for (int i = 0; i < 768; ++i) palette[i] = uint8_t((i * 7) % 64);
    platform::writePalette(palette);
    uint8_t* screen = platform::screenSurface();
    // Each pixel holds its column plus three times its row, cut to a byte: x = 5, y = 2 (i = 645)
    // holds 11.
    for (int i = 0; i < platform::screenBytes; ++i) screen[i] = uint8_t(i % 320 + i / 320 * 3);
  }
  void TearDown() override {
    platform::setKeyboardHandler(nullptr);
    HeadlessTest::TearDown();
  }
  static void pressF12() {
    // Scan code 88 is F12 in the key-name table, fed here as two events.
    platform::feedKeyEvent(88, false, false);
    platform::feedKeyEvent(88, false, true);
  }
  // The screen as the player saw it, row `y * 200 / height` for row y.
  static std::vector<uint8_t> expectedRgb(int width, int height) {
    // This is nearest-neighbour sampling: at 960 by 720, row 719 reads screen row 143800 / 720 =
    // 199 and column 959 reads 319.
    std::vector<uint8_t> pixels(size_t(width * height));
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        pixels[size_t(y * width + x)] = platform::screenSurface()[y * 200 / height * 320 + x * 320 / width];
    return indexedToRgb(pixels, platform::displayPalette());
  }
  static void expectPicture(const std::string& path, int width, int height) {
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    std::string why;
    ASSERT_TRUE(readPngRgb(path, rgb, w, h, why)) << path << ": " << why;
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    EXPECT_TRUE(rgb == expectedRgb(width, height)) << path << " is not the screen";
  }
};

TEST_F(ScreenshotTest, F12WritesTheScreenAndTheGameNeverSeesIt) {
  pressF12();
  platform::feedKeyEvent(30, false, false);  // A, which the game does see
  pressF12();
  EXPECT_EQ(seenByTheGame, (std::vector<uint8_t>{30}));
  // Numbering starts at 0001 and rises with each screenshot taken.
  EXPECT_EQ(console(), "screenshot: screenshots/vellmor-0001.png\nscreenshot: screenshots/vellmor-0002.png\n");
  expectPicture("screenshots/vellmor-0001.png", 320, 200);
  EXPECT_TRUE(std::filesystem::exists("screenshots/vellmor-0002.png"));
}

TEST_F(ScreenshotTest, BiggerScreenshotsKeepTheMonitorsShape) {
  // The height becomes 720, not 600: 960 by 720 keeps a 4:3 shape, so each screen row spans 3.6
  // picture rows.
  platform::setScreenshotScale(3);
  pressF12();
  expectPicture("screenshots/vellmor-0001.png", 960, 720);
}

TEST_F(ScreenshotTest, TheyGoBesideTheSavedGameAndSayWhenTheyCannot) {
  platform::setSaveFolder("home/.local/share/vellmor");
  pressF12();
  EXPECT_TRUE(std::filesystem::exists("home/.local/share/vellmor/screenshots/vellmor-0001.png")) << console();
  // A file named blocked sits where blocked/screenshots must be made, so this F12 fails and the
  // console names that folder, then the reason.
  std::ofstream("blocked") << "a file where the folder would go";
  platform::setSaveFolder("blocked");
  pressF12();
  EXPECT_NE(console().find("no screenshot: blocked/screenshots: "), std::string::npos) << console();
}

}  // namespace
