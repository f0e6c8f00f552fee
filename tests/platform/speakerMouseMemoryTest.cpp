#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/display.h"
#include "platform/memory.h"
#include "platform/mouse.h"
#include "platform/speaker.h"
#include "support/headlessTest.h"

namespace {

class SpeakerTest : public HeadlessTest {};
class MouseTest : public HeadlessTest {};
class MemoryTest : public HeadlessTest {};

TEST_F(SpeakerTest, ChangesAreLoggedByTickAndRepeatsAreNot) {
  platform::speakerOn(200);
  headless::advanceTicks(1);
  platform::speakerOn(200);
  platform::speakerOn(400);
  headless::advanceTicks(2);
  platform::speakerOff();
  platform::speakerOff();
  const auto& log = headless::speakerLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].tick, 0u);
  EXPECT_EQ(log[0].hertz, 200);
  EXPECT_EQ(log[1].tick, 1u);
  EXPECT_EQ(log[1].hertz, 400);
  EXPECT_EQ(log[2].tick, 3u);
  EXPECT_EQ(log[2].hertz, 0);
  EXPECT_EQ(platform::speakerFrequency(), 0);
}

TEST_F(MouseTest, PositionIsInHalfPixelsAndKeptInTheRanges) {
  platform::feedMouse(319, 199, 4);
  platform::MouseState state = platform::readMouseState();
  EXPECT_EQ(state.x, 638);
  EXPECT_EQ(state.y, 199);
  EXPECT_EQ(state.buttons, 4);

  platform::setMouseHorizontalRange(20, 100);
  platform::setMouseVerticalRange(50, 10);  // upside down is taken the right way round
  state = platform::readMouseState();
  EXPECT_EQ(state.x, 100);
  EXPECT_EQ(state.y, 50);
  platform::feedMouse(0, 0, 0);
  state = platform::readMouseState();
  EXPECT_EQ(state.x, 20);
  EXPECT_EQ(state.y, 10);
}

// A touchpad tap: down and up before the game looks. The next read sees the
// button held, the one after sees it released, as a slow click would be.
TEST_F(MouseTest, AClickBetweenTwoReadsIsNeverLost) {
  platform::feedMouse(100, 50, 0);
  platform::readMouseState();
  platform::feedMouse(100, 50, 1);
  platform::feedMouse(100, 50, 0);
  platform::feedMouse(101, 50, 2);
  platform::feedMouse(102, 50, 0);
  EXPECT_EQ(platform::readMouseState().buttons, 3);
  EXPECT_EQ(platform::readMouseState().buttons, 0);
  platform::feedMouse(102, 50, 1);  // held across reads: seen as held each time
  EXPECT_EQ(platform::readMouseState().buttons, 1);
  EXPECT_EQ(platform::readMouseState().buttons, 1);
}

TEST_F(MouseTest, PositionsFarOffThePictureStopAtItsEdge) {
  platform::feedMouse(2000000000, -2000000000, 0);
  const platform::MouseState state = platform::readMouseState();
  EXPECT_EQ(state.x, 639);
  EXPECT_EQ(state.y, 0);
}

TEST_F(MouseTest, PointerShowsOnlyWhenEveryHideIsMatched) {
  platform::resetMouse();
  EXPECT_FALSE(platform::mousePointerVisible());
  platform::showMousePointer();
  EXPECT_TRUE(platform::mousePointerVisible());
  platform::showMousePointer();  // the driver does not count above visible
  platform::hideMousePointer();
  EXPECT_FALSE(platform::mousePointerVisible());
  platform::hideMousePointer();
  platform::showMousePointer();
  EXPECT_FALSE(platform::mousePointerVisible());
}

TEST_F(MouseTest, PointerMasksGiveScreenBlackWhiteAndInverted) {
  platform::PointerImage image{};
  for (int row = 0; row < 16; ++row) image.screenMask[row] = 0xFFFF;
  image.screenMask[0] = 0x3FFF;   // pixels 0, 1: not kept
  image.pointerMask[0] = 0x6000;  // pixel 1 and 2 set: 1 white, 2 inverted
  image.hotX = 1;
  platform::resetMouse();
  platform::setMousePointer(image);
  platform::showMousePointer();
  platform::feedMouse(11, 5, 0);  // top-left of the image at (10, 5)

  std::vector<uint8_t> picture(64000, 0x22);
  platform::drawPointerOver(picture.data());
  const uint8_t* row = &picture[5 * 320 + 10];
  EXPECT_EQ(row[0], 0);          // black
  EXPECT_EQ(row[1], 15);         // white
  EXPECT_EQ(row[2], 0x22 ^ 15);  // inverted
  EXPECT_EQ(row[3], 0x22);       // the screen shows through
  EXPECT_EQ(picture[5 * 320 + 9], 0x22);
  EXPECT_EQ(platform::screenSurface()[5 * 320 + 10], 0) << "the pointer never goes into screen memory";

  platform::feedMouse(319, 199, 0);  // hanging off the corner: clipped
  platform::drawPointerOver(picture.data());
  EXPECT_EQ(picture[199 * 320 + 318], 0);
}

TEST_F(MemoryTest, BlocksComeOutOfTheBudget) {
  platform::setMemoryBudget(100000);
  EXPECT_EQ(platform::allocateBlock(65536), nullptr) << "blocks are at most 65535 bytes";
  void* first = platform::allocateBlock(65535);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(platform::totalFreeMemory(), 100000u - 65535u);
  EXPECT_EQ(platform::allocateBlock(40000), nullptr);
  void* second = platform::allocateBlock(34465);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(platform::largestFreeBlock(), 0u);
  platform::freeBlock(first);
  EXPECT_EQ(platform::totalFreeMemory(), 65535u);
  platform::freeBlock(second);
  EXPECT_EQ(platform::totalFreeMemory(), 100000u);
}

// Blocks that a short file fills only in part must not hold old heap bytes.
TEST_F(MemoryTest, BlocksComeCleared) {
  for (int round = 0; round < 2; ++round) {
    auto* block = static_cast<uint8_t*>(platform::allocateBlock(4112));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::count(block, block + 4112, 0), 4112) << "round " << round;
    std::memset(block, 0xA5, 4112);
    platform::freeBlock(block);
  }
}

}  // namespace
