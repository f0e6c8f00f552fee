#include <string>
#include <vector>

#include "flow/flowFixtures.h"
#include "flow/mainMenu.h"
#include "world/random.h"
#include "world/worldState.h"

namespace {

class MainMenuTest : public StartedGameTest {
 protected:
  void SetUp() override {
    StartedGameTest::SetUp();
    startGame(11);
  }
  // The menu on a script of events; the ticks it took.
  static uint32_t runMenu(const Events& events) {
    const uint32_t start = platform::tickCount();
    scriptFromNow(events);
    mainMenu();
    return platform::tickCount() - start;
  }
};

TEST_F(MainMenuTest, QSpaceEscAndTheQuitButtonLeave) {
  const Events ways[] = {{{10, "tap Q"}},
                         {{10, "tap q"}},
                         {{10, "tap Space"}},
                         {{10, "tap Esc"}},
                         {{10, "mouse 192 160 left"}, {11, "mouse 192 160"}}};
  for (const Events& leave : ways) EXPECT_LE(runMenu(leave), 14u) << leave[0].second;
}

TEST_F(MainMenuTest, OtherKeysDoNothing) { EXPECT_GE(runMenu({{5, "tap X"}, {8, "tap Enter"}, {12, "tap Q"}}), 12u); }

TEST_F(MainMenuTest, AClickOnAboutOpensItsBox) {
  shootScreenAt(platform::tickCount() + 20);
  runMenu({{10, "mouse 128 160 left"}, {11, "mouse 128 160"}, {30, "tap Enter"}, {40, "tap Q"}});
  const std::vector<uint8_t>& shownAt = screenShot();
  ASSERT_EQ(shownAt.size(), 64000u);
  int well = 0;
  for (int y = 55; y <= 120; ++y)
    for (int x = 25; x <= 295; ++x) well += shownAt[size_t(y * 320 + x)] == 1;
  EXPECT_GT(well, 8000) << "the About box's dark-blue well";
}

TEST_F(MainMenuTest, StartGamePlaysAndComesBack) {
  runMenu({{10, "tap S"}, {20, "press Right"}, {30, "release Right"}, {40, "tap Esc"}, {45, "tap Y"}, {60, "tap Q"}});
  EXPECT_GT(frameCounter, 20u);
  EXPECT_GT(player.x, 2136);
}

TEST_F(MainMenuTest, TheDragonFieldDrawsFourNumbersARow) {
  std::vector<ScriptedDraw> draws;
  for (int row = 0; row < 259; ++row) {
    draws.push_back({4, int16_t(row % 4)});
    draws.push_back({2, int16_t(row / 4 % 2)});
    draws.push_back({386, int16_t(row % 386)});
    draws.push_back({9, int16_t(row % 9)});
  }
  scriptRandom(draws.data(), int(draws.size()));
  drawMainMenu();
  EXPECT_EQ(firstUnexpectedDraw(), -1);
  EXPECT_EQ(scriptedDrawsUsed(), 259 * 4);
  scriptRandom(nullptr, 0);
}

}  // namespace
