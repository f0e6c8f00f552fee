/*
 * BGI-style drawing calls are checked against the headless 320 by 200 screen by reading single
 * pixels and counting colours. SetUp runs initGraphicsSetup and then setUpGraphics, so each test
 * starts with the display open, colour 15 current and every pixel 0.
 */
#include <cstring>

#include "platform/display.h"
#include "render/bgi.h"
#include "render/graphicsSetup.h"
#include "support/headlessTest.h"

namespace {

class BgiTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    initGraphicsSetup();
    setUpGraphics();
  }
  static uint8_t at(int x, int y) { return platform::screenSurface()[y * 320 + x]; }
  static int count(uint8_t colour) {
    int n = 0;
    for (int i = 0; i < 64000; ++i) n += platform::screenSurface()[i] == colour;
    return n;
  }
};

TEST_F(BgiTest, SetUpOpensTheDisplayWithColourFifteen) {
  EXPECT_TRUE(platform::displayOpen());
  EXPECT_EQ(GetColor(), 15);
  EXPECT_EQ(GraphResult(), grOk);
  EXPECT_EQ(count(0), 64000);
  const uint8_t* palette = platform::displayPalette();
  EXPECT_EQ(palette[15 * 3], 63) << "the mode starts with the VGA's own colours";
  EXPECT_EQ(palette[1 * 3 + 2], 42);
}

TEST_F(BgiTest, BarFillsBothCornersWithoutOutline) {
  SetFillStyle(1, 7);
  // Corners may come in either order: columns 10 to 12 and rows 20 to 30 give 3 * 11 = 33 pixels.
  Bar(12, 30, 10, 20);
  EXPECT_EQ(count(7), 3 * 11);
  EXPECT_EQ(at(10, 20), 7);
  EXPECT_EQ(at(12, 30), 7);
  Bar(310, 190, 400, 400);  // clipped to the screen
  EXPECT_EQ(at(319, 199), 7);
}

TEST_F(BgiTest, RectangleAndLinesIncludeTheirEndPoints) {
  SetColor(9);
  Rectangle(5, 5, 9, 8);
  // This is a 5 by 4 outline: two full rows of 5 and two sides of 2 between them, leaving the
  // inside, such as (7, 6), at 0.
  EXPECT_EQ(count(9), 2 * 5 + 2 * 2);
  EXPECT_EQ(at(7, 6), 0);
  ClearDevice();
  SetColor(3);
  Line(0, 50, 319, 50);
  Line(100, -10, 100, 210);  // clipped
  // The vertical line is clipped to rows 0 to 199, and the pixel where it crosses the horizontal
  // line is counted once.
  EXPECT_EQ(count(3), 320 + 200 - 1);
  ClearDevice();
  EXPECT_EQ(count(0), 64000);
}

// Exclusive or: a line drawn twice is gone again, and back to copying the
// colour overwrites.
TEST_F(BgiTest, WriteModeOneDrawsByExclusiveOr) {
  SetColor(6);
  Line(0, 10, 9, 10);
  SetWriteMode(1);
  SetColor(3);
  Line(0, 10, 19, 10);
  // Over the first line the pixel is 6 ^ 3 = 5; past x = 9 the screen was 0, so the pixel takes 3.
  EXPECT_EQ(at(5, 10), 6 ^ 3);
  EXPECT_EQ(at(15, 10), 3);
  Line(0, 10, 19, 10);
  EXPECT_EQ(at(5, 10), 6);
  EXPECT_EQ(at(15, 10), 0);
  SetWriteMode(0);
  Line(0, 10, 19, 10);
  EXPECT_EQ(at(5, 10), 3);
}

TEST_F(BgiTest, GraphResultReportsOnceAndErrorTextsNameTheError) {
  EXPECT_LT(RegisterBGIdriver("not a driver", 13), 0);
  EXPECT_EQ(GraphResult(), grInvalidDriver);
  // A four-byte prefix of the real driver is refused like plain text.
  EXPECT_LT(RegisterBGIdriver(svga256Driver, 4), 0) << "the first bytes alone are no driver";
  EXPECT_EQ(GraphResult(), grInvalidDriver);
  EXPECT_GE(RegisterBGIdriver(svga256Driver, svga256DriverSize), 0);
  EXPECT_EQ(GraphResult(), grOk);
  EXPECT_EQ(GraphErrorMsg(-2), Text("Graphics hardware not detected"));
  EXPECT_EQ(GraphErrorMsg(0), Text("No error"));
}

TEST_F(BgiTest, NoDisplayEndsWithTheVgaMessage) {
  CloseGraph();
  headless::setDisplayAvailable(false);
  // The display is closed and made unavailable first, so setUpGraphics fails and exits with code
  // 1.
  EXPECT_EQ(exitCodeOf(setUpGraphics), 1);
  EXPECT_NE(console().find("Graphics Error #-2: Graphics hardware not detected\n"
                           "You must have a VGA to run this program\n"),
            std::string::npos);
  EXPECT_FALSE(platform::displayOpen());
}

}  // namespace
