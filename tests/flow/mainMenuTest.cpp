/*
 * Runs the main menu on scripted key and mouse events and checks how long it stayed, what it drew
 * and the game state it left. The fixture starts a game with seed 11 before each test. runMenu
 * returns the ticks from scripting to the menu's return, so an early exit shows as a small count.
 * Screens are captured by shootScreenAt or by TwoShots, a tick handler that copies the 64000-byte
 * screen at two chosen ticks.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "flow/flowFixtures.h"
#include "flow/mainMenu.h"
#include "input/mouse.h"
#include "platform/mouse.h"
#include "world/placement.h"
#include "world/random.h"
#include "world/savedGame.h"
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
    // The start is read before scripting because scriptFromNow counts event times from the current
    // tick.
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
  // Each way acts at tick 10 (the click's release at 11), so a run of at most 14 ticks shows that
  // event closed the menu.
  for (const Events& leave : ways) EXPECT_LE(runMenu(leave), 14u) << leave[0].second;
}

// X at 5 and Enter at 8 leave the menu running until Q at 12, hence at least 12 ticks.
TEST_F(MainMenuTest, OtherKeysDoNothing) { EXPECT_GE(runMenu({{5, "tap X"}, {8, "tap Enter"}, {12, "tap Q"}}), 12u); }

TEST_F(MainMenuTest, AClickOnAboutOpensItsBox) {
  // Tick 20 falls between the click opening About at 10 and Enter closing it at 30.
  shootScreenAt(platform::tickCount() + 20);
  runMenu({{10, "mouse 128 160 left"}, {11, "mouse 128 160"}, {30, "tap Enter"}, {40, "tap Q"}});
  const std::vector<uint8_t>& shownAt = screenShot();
  ASSERT_EQ(shownAt.size(), 64000u);
  int well = 0;
  for (int y = 55; y <= 120; ++y)
    for (int x = 25; x <= 295; ++x) well += shownAt[size_t(y * 320 + x)] == 1;
  // The counted area holds 66 rows of 271 pixels, 17886 in all, so over 8000 means the well covers
  // much of it.
  EXPECT_GT(well, 8000) << "the About box's dark-blue well";
}

TEST_F(MainMenuTest, StartGamePlaysAndComesBack) {
  // S starts play, Right is held from 20 to 30, Esc and Y leave play, and Q leaves the menu; more
  // than 20 frames and x beyond 2136 show play ran and the hero went right.
  runMenu({{10, "tap S"}, {20, "press Right"}, {30, "release Right"}, {40, "tap Esc"}, {45, "tap Y"}, {60, "tap Q"}});
  EXPECT_GT(frameCounter, 20u);
  EXPECT_GT(player.x, 2136);
}

// The screen at two ticks of a run, taken by a tick handler.
struct TwoShots {
  // The ticks and shots are function statics so the capture-free lambda given to setTickHandler
  // can reach them.
  static uint32_t& first() {
    static uint32_t tick;
    return tick;
  }
  static uint32_t& second() {
    static uint32_t tick;
    return tick;
  }
  static std::vector<uint8_t>& shot(int n) {
    static std::vector<uint8_t> shots[2];
    return shots[n];
  }
  static void at(uint32_t a, uint32_t b) {
    first() = a;
    second() = b;
    // Clearing lets a test tell a tick that never came (size 0) from a shot taken.
    shot(0).clear();
    shot(1).clear();
    platform::setTickHandler([] {
      const uint32_t now = platform::tickCount();
      // A shot is taken only on the exact tick.
      if (now == first()) shot(0).assign(screen, screen + 64000);
      if (now == second()) shot(1).assign(screen, screen + 64000);
    });
  }
};

// How many pixels of the menu's five buttons differ between two screens.
int buttonPixelsDiffering(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  struct Button {
    int x, y, halfWidth;
  } buttons[] = {{160, 70, 63}, {160, 100, 63}, {160, 130, 63}, {192, 160, 31}, {128, 160, 31}};
  int differing = 0;
  for (const Button& button : buttons)
    for (int y = button.y - 4; y <= button.y + 4; ++y)
      for (int x = button.x - button.halfWidth + 4; x <= button.x + button.halfWidth - 4; ++x)
        differing += a[size_t(y * 320 + x)] != b[size_t(y * 320 + x)];
  return differing;
}

TEST_F(MainMenuTest, InstructionsAndAboutReturnToTheMenuRedrawn) {
  for (const char* open : {"tap I", "tap A"}) {
    const uint32_t now = platform::tickCount();
    // Shot 0 is the menu before the box opens at 10; shot 1 comes after Esc closed it at 30.
    TwoShots::at(now + 5, now + 40);
    runMenu({{10, open}, {30, "tap Esc"}, {50, "tap Q"}});
    ASSERT_EQ(TwoShots::shot(0).size(), 64000u);
    ASSERT_EQ(TwoShots::shot(1).size(), 64000u);
    EXPECT_EQ(buttonPixelsDiffering(TwoShots::shot(0), TwoShots::shot(1)), 0) << open << ": the buttons as before";
  }
}

TEST_F(MainMenuTest, ThePointerStaysOnTheScreen) {
  drawMainMenu();
  // Points far outside the screen are clamped to its last column and row, and to 0 on the other
  // side.
  platform::feedMouse(1000, 1000, 0);
  MouseReading at = readMouse();
  EXPECT_EQ(at.column, 319);
  EXPECT_EQ(at.row, 199);
  platform::feedMouse(-50, -50, 0);
  at = readMouse();
  EXPECT_EQ(at.column, 0);
  EXPECT_EQ(at.row, 0);
}

TEST_F(MainMenuTest, RestoreWithoutASavedGameSaysSoAndStaysInTheMenu) {
  // With no save file, R at 10 brings up the notice, which the shot at tick 20 catches and Enter
  // at 30 closes.
  std::filesystem::remove("VELLMOR.SAV");
  frameCounter = 0;
  const uint32_t now = platform::tickCount();
  TwoShots::at(now + 5, now + 20);
  const uint32_t took = runMenu({{10, "tap R"}, {30, "tap Enter"}, {45, "tap Q"}});
  EXPECT_GE(took, 45u) << "the menu goes on after the notice";
  EXPECT_EQ(frameCounter, 0u) << "no game was played";
  ASSERT_EQ(TwoShots::shot(1).size(), 64000u);
  int yellow = 0;  // the notice's text, in colour 14 on the line at 80
  for (int y = 80; y < 88; ++y)
    for (int x = 0; x < 320; ++x) yellow += TwoShots::shot(1)[size_t(y * 320 + x)] == 14;
  EXPECT_GT(yellow, 100) << "\"There is no saved game to load.\"";
}

TEST_F(MainMenuTest, RestorePlaysTheSavedGame) {
  // A known state is saved, then overwritten by a new game, so only a real restore brings the
  // values back.
  newGame();
  player.x = 2300;
  player.y = 2650;
  player.keys = 0x15;
  player.heldItem = wardKind;
  saveGame();
  newGame();
  runMenu({{10, "tap R"}, {20, "tap Esc"}, {25, "tap Y"}, {40, "tap Q"}});
  EXPECT_GT(frameCounter, 5u) << "the game was played";
  EXPECT_EQ(uint32_t{player.keys}, 0x15u);
  EXPECT_EQ(player.heldItem, wardKind);
  EXPECT_EQ(player.x, 2300);
  EXPECT_EQ(player.y, 2650);
}

TEST_F(MainMenuTest, TheDragonFieldDrawsFourNumbersARow) {
  std::vector<ScriptedDraw> draws;
  // For each of 259 rows the menu must ask for four numbers under 4, 2, 386 and 9 in that order;
  // firstUnexpectedDraw of -1 means every request matched the script.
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
  // Ending the script so later draws are no longer scripted.
  scriptRandom(nullptr, 0);
}

}  // namespace
