/*
 * Checks the frame buffer module on a headless display: rectangle fills and borders with corner
 * ordering and clipping, clearing, copies between the buffer and the screen, palette writes and
 * the memory check at start-up. SetUp initialises and clears the buffer before each test. The two
 * helpers look only at the 320 x 200 visible bytes. The spill room past them is checked by its own
 * test.
 */
#include <cstring>
#include <vector>

#include "platform/display.h"
#include "platform/host.h"
#include "render/frameBuffer.h"
#include "support/headlessTest.h"

namespace {

class FrameBufferTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    initFrameBuffer();
    clearFrameBuffer();
  }
  static int painted(uint8_t colour) {
    int n = 0;
    // Counts only the 64000 visible bytes and leaves out the spill room past them.
    for (int i = 0; i < 64000; ++i) n += frameBuffer[i] == colour;
    return n;
  }
  static bool paintedExactly(int left, int top, int right, int bottom, uint8_t colour) {
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x) {
        // Corners are inclusive. A pixel fails the check when it should carry the colour and
        // doesn't, and also when it carries the colour outside the rectangle, so a fill one column
        // too wide is caught.
        const bool inside = x >= left && x <= right && y >= top && y <= bottom;
        if ((frameBuffer[y * 320 + x] == colour) != inside) return false;
      }
    return true;
  }
};

TEST_F(FrameBufferTest, FillRectOrdersAndClampsCorners) {
  // Each case gives the corners passed in and the rectangle expected. Swapped corners are put in
  // order, and coordinates are clamped to 0..319 and 0..199, so 330..400 across becomes the single
  // column 319.
  struct Case {
    int16_t x1, y1, x2, y2;
    int left, top, right, bottom;
  } cases[] = {
      {10, 20, 5, 8, 5, 8, 10, 20},         {5, 8, 10, 20, 5, 8, 10, 20},         {-5, -5, 3, 3, 0, 0, 3, 3},
      {330, 10, 400, 20, 319, 10, 319, 20}, {0, 190, 319, 250, 0, 190, 319, 199}, {7, 7, 7, 7, 7, 7, 7, 7},
  };
  for (const Case& c : cases) {
    // Cleared for each case, since paintedExactly also fails on colour left from the previous
    // case.
    clearFrameBuffer();
    fillRect(c.x1, c.y1, c.x2, c.y2, 9);
    EXPECT_TRUE(paintedExactly(c.left, c.top, c.right, c.bottom, 9))
        << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
}

TEST_F(FrameBufferTest, FrameRectPaintsOnlyTheBorder) {
  frameRect(0, 0, 319, 199, 4);
  // The top and bottom rows give 2 x 320 pixels and the side columns 2 x 198 more, with each
  // corner counted once: 1036 in all.
  EXPECT_EQ(painted(4), 2 * 320 + 2 * 198);
  EXPECT_EQ(frameBuffer[0], 4);
  EXPECT_EQ(frameBuffer[199 * 320 + 319], 4);
  // (1,1) lies just inside the border and stays unpainted.
  EXPECT_EQ(frameBuffer[1 * 320 + 1], 0);
}

TEST_F(FrameBufferTest, ClearFrameBufferIncludesTheSpillRoom) {
  std::memset(frameBuffer, 0xAB, frameBufferSize);
  clearFrameBuffer();
  for (int i = 0; i < frameBufferSize; ++i) ASSERT_EQ(frameBuffer[i], 0) << i;
}

TEST_F(FrameBufferTest, CopiesMoveTheRectangleBetweenBufferAndScreen) {
  for (int i = 0; i < 64000; ++i) screen[i] = uint8_t(i * 7);
  std::vector<uint8_t> before(screen, screen + 64000);
  copyFromScreen(0, 0, 319, 199);
  std::memset(screen, 0, 64000);
  copyToScreen(0, 0, 319, 199);
  EXPECT_EQ(std::memcmp(screen, before.data(), 64000), 0);

  std::memset(screen, 0, 64000);
  fillRect(0, 0, 319, 199, 3);
  // Corners are inclusive: columns 10..12 and rows 20..21 give 3 x 2 = 6 pixels.
  copyToScreen(10, 20, 12, 21);
  int copied = 0;
  for (int i = 0; i < 64000; ++i) copied += screen[i] == 3;
  EXPECT_EQ(copied, 3 * 2);
  EXPECT_EQ(screen[21 * 320 + 12], 3);
}

TEST_F(FrameBufferTest, FastCopyCoversWholeFourPixelGroups) {
  fillRect(0, 0, 319, 199, 5);
  // Column 287 closes the four-pixel group 284..287, so 288 is the first column left alone.
  copyToScreenFast(0, 0, 287, 199);
  EXPECT_EQ(screen[199 * 320 + 287], 5);
  EXPECT_EQ(screen[199 * 320 + 288], 0);
  std::memset(screen, 0, 64000);
  copyToScreenFast(5, 0, 9, 0);  // widened to columns 4..11
  EXPECT_EQ(screen[3], 0);
  EXPECT_EQ(screen[4], 5);
  EXPECT_EQ(screen[11], 5);
  EXPECT_EQ(screen[12], 0);
}

TEST_F(FrameBufferTest, FillRectOnPaintsTheGivenSurface) {
  fillRectOn(310, 192, 325, 209, screen, 6);  // runs off the picture: cut to it
  EXPECT_EQ(screen[192 * 320 + 310], 6);
  EXPECT_EQ(screen[199 * 320 + 319], 6);
  EXPECT_EQ(screen[192 * 320 + 309], 0);
  EXPECT_EQ(painted(6), 0) << "the frame buffer is untouched";
}

TEST_F(FrameBufferTest, BlackOutLeavesAnAllZeroPalette) {
  std::memset(workingPalette.rgb, 40, 768);
  setPalette(workingPalette);
  EXPECT_EQ(platform::displayPalette()[767], 40);
  blackOutPalette();
  for (int i = 0; i < 768; ++i) {
    ASSERT_EQ(workingPalette.rgb[i], 0);
    ASSERT_EQ(platform::displayPalette()[i], 0);
  }
}

// 0xFF becomes 63 and 64 becomes 0, so each component keeps its low six bits rather than being
// clamped to 63.
TEST_F(FrameBufferTest, PaletteKeepsOnlySixBitsOfEachComponent) {
  workingPalette.rgb[0] = 0xFF;
  workingPalette.rgb[1] = 64;
  setPalette(workingPalette);
  EXPECT_EQ(platform::displayPalette()[0], 63);
  EXPECT_EQ(platform::displayPalette()[1], 0);
}

TEST_F(FrameBufferTest, TooLittleMemoryStopsTheGame) {
  // Both budgets end the run with code 1 and the message; 63999 is even below the 64000-byte
  // picture. A budget of 65535 passes, so the need lies above 65534 bytes.
  for (uint32_t budget : {63999u, 65534u}) {
    platform::resetMemory(budget);
    EXPECT_EQ(exitCodeOf(initFrameBuffer), 1) << budget;
    EXPECT_NE(console().find("Graphics-Daemon Error: Insufficient memory.\n"), std::string::npos);
  }
  platform::resetMemory(65535);
  EXPECT_EQ(exitCodeOf(initFrameBuffer), -1);
}

}  // namespace
