#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "flow/flowFixtures.h"
#include "flow/gameLoop.h"
#include "input/sound.h"
#include "world/placement.h"
#include "world/worldState.h"

namespace {

// One game played on a script, ended by Esc and Y.
class GameLoopTest : public StartedGameTest {
 protected:
  void SetUp() override {
    StartedGameTest::SetUp();
    startGame(7);
    newGame();
  }
  static void play(Events events, uint32_t quitAfter = 40) {
    events.push_back({quitAfter, "tap Esc"});
    events.push_back({quitAfter + 4, "tap Y"});
    scriptFromNow(events, 400);
    runGame();
  }
};

TEST_F(GameLoopTest, WithPacingTwoFramesNeverShareATick) {
  const uint32_t start = platform::tickCount();
  play({}, 200);
  const uint32_t ticks = platform::tickCount() - start;
  EXPECT_LE(frameCounter, ticks + 1);
  EXPECT_GE(frameCounter, ticks - 12) << "and a frame every tick, the quit question aside";
}

TEST_F(GameLoopTest, WithoutPacingFramesRunFree) {
  play({{2, "tap F5"}}, 3);
  EXPECT_GT(frameCounter, 100u);
  EXPECT_EQ(framePacing, 0);
}

TEST_F(GameLoopTest, OneCommandAFrame) {
  play({{3, "press C"}, {3, "press C"}, {3, "press C"}, {3, "press C"}});
  EXPECT_EQ(player.colourShift, 8);
  newGame();
  Events nine;
  for (uint32_t i = 0; i < 9; ++i) nine.push_back({3 + 2 * i, "tap C"});
  play(nine);
  EXPECT_EQ(player.colourShift, 0) << "nine colours round";
}

TEST_F(GameLoopTest, DroppingNothingIsNothing) {
  player.heldItem = 0;
  play({{3, "tap Space"}});
  EXPECT_EQ(headless::speakerLog().size(), 0u) << "no sound";
  player.heldItem = 13;
  const int16_t x = player.x, y = player.y;
  play({{3, "tap Space"}});
  EXPECT_EQ(player.heldItem, 0);
  bool dropped = false;
  for (const Item& item : items)
    dropped |= item.kind == 13 && item.x == (x >> 4) * 16 + 7 && item.y == (y >> 4) * 16 + 7;
  EXPECT_TRUE(dropped);
}

TEST_F(GameLoopTest, NoSavingWhileDying) {
  player.dying = 1;
  play({{3, "tap S"}, {8, "tap Y"}});
  EXPECT_FALSE(std::filesystem::exists("VELLMOR.SAV"));
  player.dying = 0;
  play({{3, "tap S"}, {8, "tap Y"}});
  EXPECT_TRUE(std::filesystem::exists("VELLMOR.SAV"));
}

TEST_F(GameLoopTest, DebugCommandsOnlyInDebugMode) {
  play({{3, "tap F7"}, {6, "tap F10"}});
  EXPECT_EQ(player.light, 0);
  EXPECT_EQ(player.heldItem, 25);
  Events sevenLights = {{2, "tap Backspace"}};
  for (uint32_t i = 0; i < 4; ++i) sevenLights.push_back({4 + 2 * i, "tap F7"});
  play(sevenLights);
  EXPECT_EQ(debugMode, 1);
  EXPECT_EQ(player.light, -3);
}

TEST_F(GameLoopTest, GiveAllDropsTheWeaponHeldAndHoldsAFreshOne) {
  debugMode = 1;
  player.heldItem = 13;
  player.keys = 1u << 20;
  play({{3, "tap F10"}});
  EXPECT_EQ(player.heldItem, 13);
  EXPECT_EQ(uint32_t{player.keys}, 0x7FFu | 1u << 20);
  EXPECT_EQ(player.light, 3);
  // Under the hero: the weapon he held and the lure (bats may have dropped
  // things meanwhile, so look by place, not by slot).
  int under = 0;
  for (const Item& item : items)
    if ((item.kind == 13 || item.kind == 21) && item.x == (player.x >> 4) * 16 + 7 &&
        item.y == (player.y >> 4) * 16 + 7)
      under |= item.kind == 13 ? 1 : 2;
  EXPECT_EQ(under, 3);
}

TEST_F(GameLoopTest, NoToTheQuestionPlaysOnWithTheHandlerBack) {
  play({{3, "tap Esc"}, {6, "tap A"}, {8, "tap N"}, {12, "press Right"}, {30, "release Right"}});
  EXPECT_GT(player.x, 2136 + 40) << "the handler steers again after the question";
}

}  // namespace
