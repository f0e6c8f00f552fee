/*
 * Tests the credits scroller over its 65535-byte block. writeCredits lays the block out as the
 * code reads it: the run position in bytes 0 and 1, 256 glyphs of 8 × 16 from byte 2, 511 text
 * rows of 64 columns from byte 32770, and the end position at byte 65474. runScroller(start, end,
 * divisor, perFrame, retrace) advances a position per tick, draws text pixel rows into a 16-row
 * band at screen rows 184 to 199 and moves the picture above upward. textRow recomputes what the
 * band should hold, and recordFrame snapshots each frame through the static frames() list.
 */
#include <cstring>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/memory.h"
#include "render/frameBuffer.h"
#include "support/headlessTest.h"
#include "ui/scroller.h"

namespace {

using Bytes = std::vector<uint8_t>;

class ScrollerTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // The frame buffer survives from test to test once made.
    if (!frameBuffer) initFrameBuffer();  // one for the whole run, as in the game
    fillRect(0, 0, 319, 199, 0);
    // frames() is static, so it must be emptied for each test.
    frames().clear();
    allocateScroller();
    ASSERT_NE(scrollerBuffer, nullptr);
    writeCredits();
  }
  void TearDown() override {
    releaseScroller();
    HeadlessTest::TearDown();
  }

  // Credits as CREDITS.SCR lays them out, written by byte offset: every
  // glyph pixel tells its character, row and column apart, and a few text
  // rows hold letters, in all 64 columns so that hidden ones would show.
  static void writeCredits() {
    uint8_t* file = block();
    for (int c = 0; c < 256; ++c)
      for (int py = 0; py < 16; ++py)
        for (int px = 0; px < 8; ++px) file[2 + 128 * c + 8 * py + px] = uint8_t(c * 3 + py * 8 + px + 1);
    // Text row 510 is the last one the block holds.
    for (int t : {11, 12, 13, 510})
      for (int k = 0; k < 64; ++k) file[32770 + 64 * t + k] = uint8_t('A' + (t + k) % 26);
    // Character 0 is drawn from its glyph, not treated as an end of text.
    file[32770 + 64 * 12 + 39] = 0;  // a glyph like any other
  }
  static uint8_t* block() { return reinterpret_cast<uint8_t*>(scrollerBuffer); }

  // The 320 pixels of text pixel row p; text rows past the block's 511 are
  // blanks.
  static Bytes textRow(uint32_t p) {
    const uint8_t* file = block();
    // Text row t is p / 16 wrapped at 1024, and py the pixel row inside it. For example p = 16576
    // gives t = 1036 % 1024 = 12 and py = 0.
    const uint32_t t = p / 16 % 1024, py = p % 16;
    Bytes row(320);
    for (int x = 0; x < 320; ++x) {
      // Text rows 511 to 1023 read as code 32, the space.
      const uint8_t c = t < 511 ? file[32770 + 64 * t + x / 8] : 32;
      row[x] = file[2 + 128 * c + 8 * py + x % 8];
    }
    return row;
  }
  static Bytes screenRow(const Bytes& picture, int y) {
    return Bytes(picture.begin() + y * 320, picture.begin() + y * 320 + 320);
  }
  static Bytes screenNow() { return Bytes(screen, screen + 64000); }

  struct Frame {
    uint32_t tick;
    uint16_t position;
    Bytes picture;
  };
  static std::vector<Frame>& frames() {
    static std::vector<Frame> seen;
    return seen;
  }
  static void recordFrame() { frames().push_back({platform::tickCount(), scrollPosition(), screenNow()}); }
  static uint32_t ticks() { return platform::tickCount(); }
};

TEST_F(ScrollerTest, ReservingWithoutRoomStopsTheGame) {
  releaseScroller();
  // One byte short of the 65535-byte block.
  platform::resetMemory(65534);
  EXPECT_EQ(exitCodeOf(reserveScroller), 1);
  EXPECT_EQ(console(), "Scroller-Daemon Error: Insufficient memory.\n");
  EXPECT_EQ(scrollerBuffer, nullptr);
}

TEST_F(ScrollerTest, TheBlockStartsBlankAndTakesTurnsWithOtherUsers) {
  releaseScroller();
  platform::resetMemory(65535);
  // -1 from exitCodeOf: the call returned without stopping the game.
  ASSERT_EQ(exitCodeOf(reserveScroller), -1);
  ASSERT_NE(scrollerBuffer, nullptr);
  EXPECT_EQ(platform::totalFreeMemory(), 0u);
  EXPECT_EQ(console(), "");
  // The fresh text area is all spaces, code 32.
  for (int i = 0; i < 511 * 64; ++i) ASSERT_EQ(block()[32770 + i], 32) << i;
  // The default end, 8376, is stored little-endian at byte 65474.
  EXPECT_EQ(block()[65474] | block()[65475] << 8, 8376);
  EXPECT_EQ(scrollerEndPosition(), 8376);

  releaseScroller();
  EXPECT_EQ(scrollerBuffer, nullptr);
  EXPECT_EQ(platform::totalFreeMemory(), 65535u);
  // After releaseScroller, allocateScroller makes the block again.
  allocateScroller();  // shut-down takes it back
  EXPECT_NE(scrollerBuffer, nullptr);
}

TEST_F(ScrollerTest, TheCreditsClimbInFromTheFootOneRowPerTick) {
  block()[0] = block()[1] = 0xAA;  // not credits: the run keeps its position here
  // A run takes end - start - 184 ticks at divisor 1: 200 - 0 - 184 = 16. In the game's run, 8376
  // - 184 = 8192.
  runScroller(0, 200, 1, recordFrame, false);
  ASSERT_EQ(frames().size(), 16u);
  EXPECT_EQ(ticks(), 16u);
  EXPECT_EQ(scrollPosition(), 200);
  EXPECT_EQ(block()[0] | block()[1] << 8, 200);

  // The band of the second frame holds text pixel rows 185 to 200.
  EXPECT_EQ(frames()[0].picture, Bytes(64000, 0)) << "the first frame moves nothing";
  const Bytes& second = frames()[1].picture;
  for (int y = 0; y < 184; ++y) ASSERT_EQ(screenRow(second, y), Bytes(320, 0)) << y;
  for (int y = 184; y < 200; ++y) EXPECT_EQ(screenRow(second, y), textRow(185 + y - 184)) << y;

  // The last frame drew position 199: screen row y shows text pixel row
  // 199 - 184 + y, down to the first band drawn, which has climbed 14 rows.
  const Bytes last = screenNow();
  for (int y = 0; y < 170; ++y) ASSERT_EQ(screenRow(last, y), Bytes(320, 0)) << y;
  for (int y = 170; y < 200; ++y) EXPECT_EQ(screenRow(last, y), textRow(uint32_t(15 + y))) << y;
  EXPECT_NE(textRow(199), textRow(200)) << "the fixture tells rows apart";
}

TEST_F(ScrollerTest, SpeedFollowsTheDivisorAndTheEnd) {
  struct Case {
    const char* what;
    int16_t end, divisor;
    bool retrace;
    uint32_t ticks;  // taken by the run
    int frames;      // -1: not counted
  } cases[] = {
      {"the game's run: 8192 ticks", 8376, 1, false, 8192, 8192},
      {"divisor 2: a row every two ticks", 234, 2, false, 100, 100},
      {"divisor 1 on the retrace: rows follow ticks, not frames", 234, 1, true, 50, -1},
      {"divisor 0 on the retrace: a row a frame", 234, 0, true, 13, 50},
      {"divisor below 0: a row a frame", 234, -3, true, 13, 50},
      {"an end of 32768 or above: one frame", int16_t(40000), 1, false, 1, 1},
  };
  // The 40000 end is negative as an int16_t and ends the run after one frame. The c.end > 0 check
  // skips it.
  for (const Case& c : cases) {
    const uint32_t start = ticks();
    frames().clear();
    runScroller(
        0, c.end, c.divisor, [] { frames().push_back({}); }, c.retrace);
    EXPECT_EQ(ticks() - start, c.ticks) << c.what;
    if (c.frames >= 0) {
      EXPECT_EQ(int(frames().size()), c.frames) << c.what;
    }
    if (c.end > 0) {
      EXPECT_EQ(scrollPosition(), c.end) << c.what;
    }
  }
}

TEST_F(ScrollerTest, FifteenTicksMoveThePositionFifteenAndThePictureTen) {
  runScroller(
      0, 260, 1,
      [] {
        recordFrame();
        // After frame 30 the clock jumps 14 ticks, so that frame lasts 15 ticks.
        if (frames().size() == 30) headless::advanceTicks(14);
      },
      false);
  // Frame 30 ends 15 ticks after it began; frame 31 then draws from the new
  // position, the picture above the band moved by 10.
  const Frame &slow = frames()[29], &afterJump = frames()[30], &next = frames()[31];
  EXPECT_EQ(afterJump.tick - slow.tick, 15u);
  EXPECT_EQ(afterJump.position - slow.position, 15);
  // The position moved 15, but the rows above the band moved only 10.
  for (int y = 0; y < 184; ++y) ASSERT_EQ(screenRow(next.picture, y), screenRow(afterJump.picture, y + 10)) << y;
  for (int y = 184; y < 200; ++y)
    EXPECT_EQ(screenRow(next.picture, y), textRow(afterJump.position + uint32_t(y - 184))) << y;
  EXPECT_EQ(next.position - afterJump.position, 1);
}

TEST_F(ScrollerTest, AKeyEndsTheCreditsAndStaysInTheQueue) {
  // Scan 30 at tick 30 stops the run there, with 29 frames drawn. The key stays queued and reads
  // as 'a'.
  headless::scheduleKey(30, 30, false, false);
  runScroller(
      0, int16_t(scrollerEndPosition()), 1, [] { frames().push_back({}); }, false);
  EXPECT_EQ(ticks(), 30u);
  EXPECT_EQ(frames().size(), 29u) << "no per-frame call once a key waits";
  ASSERT_TRUE(platform::keyWaiting());
  EXPECT_EQ(platform::readKey(), 'a');
}

TEST_F(ScrollerTest, TheBandShowsOnlyTheTextRowsTheBlockHolds) {
  struct Case {
    const char* what;
    uint16_t start;  // the band is drawn once, from text pixel row start + 185
  } cases[] = {
      {"the last text row, then rows past the block as blanks", 8168 - 185},
      {"far past the block: all blanks", 8400 - 185},
      {"row 1023 then row 0: text rows wrap at 1024", 16376 - 185},
      {"row 1036 is row 12", 16576 - 185},
      {"the position wraps at 16 bits", 65400},
  };
  for (const Case& c : cases) {
    fillRect(0, 0, 319, 199, 0);
    // uint16_t arithmetic wraps: 65400 + 185 = 65585, which draws from 49.
    const uint16_t drawn = uint16_t(c.start + 185);
    runScroller(c.start, int16_t(drawn + 1), 1, nullptr, false);
    const Bytes picture = screenNow();
    // Row 183 is left out; only rows 0 to 182 must stay black.
    for (int y = 0; y < 183; ++y) ASSERT_EQ(screenRow(picture, y), Bytes(320, 0)) << c.what << " row " << y;
    for (int r = 0; r < 16; ++r)
      EXPECT_EQ(screenRow(picture, 184 + r), textRow(uint32_t(drawn) + uint32_t(r))) << c.what << " row " << r;
  }
  // 16576 = 1036 × 16, the same text row as 12.
  EXPECT_EQ(textRow(16576), textRow(12 * 16));
  EXPECT_EQ(textRow(511 * 16), textRow(0)) << "past the block looks like a blank row";
}

TEST_F(ScrollerTest, WithoutABlockNothingRuns) {
  // Without a block, runScroller returns at once: no tick passes and the screen keeps its fill.
  releaseScroller();
  std::memset(screen, 5, 64000);
  runScroller(0, 8376, 1, nullptr, false);
  EXPECT_EQ(ticks(), 0u);
  EXPECT_EQ(screen[0], 5);
}

}  // namespace
