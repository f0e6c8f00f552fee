/*
 * Tests the game's mouse layer over the headless platform mouse: pointer visibility, readings, the
 * clamping area, and pointer shapes. The fed button word is a bit mask: 1 is left, 2 is right, 4
 * is middle, and 3 is both left and right.
 */
#include "platform/mouse.h"
#include "uiFixture.h"

namespace {

using MouseLayerTest = UiTest;

TEST_F(MouseLayerTest, ShowAndHideAreNeverDoneTwice) {
  showPointer();
  EXPECT_TRUE(platform::mousePointerVisible());
  hidePointer();
  hidePointer();
  // hidePointer keeps its own pointerHidden flag, so the second call reaches the driver no more.
  EXPECT_TRUE(pointerHidden);
  showPointer();
  EXPECT_TRUE(platform::mousePointerVisible()) << "the driver was asked to hide only once";
}

TEST_F(MouseLayerTest, ReadingGivesPixelsAndTheThreeButtons) {
  platform::feedMouse(318, 10, 4);
  MouseReading m = readMouse();
  EXPECT_EQ(m.column, 318);
  EXPECT_TRUE(m.middle);
  EXPECT_FALSE(m.left || m.right);
  platform::feedMouse(319, 199, 3);
  m = readMouse();
  EXPECT_EQ(m.column, 319);
  EXPECT_EQ(m.row, 199);
  EXPECT_TRUE(m.left && m.right);
  // Once an area is set, readings are clamped into it: (100, 100) reads as its corner (30, 40).
  setMouseArea(10, 20, 30, 40);
  platform::feedMouse(100, 100, 0);
  m = readMouse();
  EXPECT_EQ(m.column, 30);
  EXPECT_EQ(m.row, 40);
}

TEST_F(MouseLayerTest, ShapesByNumberWithTheArrowForAnyOther) {
  EXPECT_EQ(platform::mousePointer().screenMask[0], 0x3FFF) << "the game's hand after initMouse";
  EXPECT_EQ(platform::mousePointer().pointerMask[9], 0x25AA);
  // Shape numbers 0, 13, 14 and -1 all give the same arrow masks. Shape 2 gives a different
  // pointer with hot spot (1, 0).
  for (int16_t shape : {0, 13, 14, -1}) {
    selectPointerShape(shape);
    EXPECT_EQ(platform::mousePointer().screenMask[13], 0xFC3F) << shape;
    EXPECT_EQ(platform::mousePointer().pointerMask[1], 0x2000) << shape;
  }
  selectPointerShape(2);
  EXPECT_EQ(platform::mousePointer().pointerMask[0], 0x6000);
  EXPECT_EQ(platform::mousePointer().hotX, 1);
  EXPECT_EQ(platform::mousePointer().hotY, 0);
}

}  // namespace
