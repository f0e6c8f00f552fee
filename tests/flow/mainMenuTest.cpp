#include <string>
#include <vector>

#include "flow/mainMenu.h"
#include "flow/startup.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "render/frameBuffer.h"
#include "support/gameData.h"
#include "support/headlessTest.h"
#include "world/random.h"
#include "world/worldState.h"

namespace {

// The screen as it stood at a tick, taken by a tick handler while the menu
// or a box waits.
std::vector<uint8_t> shownAt;
uint32_t shotTick = 0;
void takeShot() {
  if (platform::tickCount() == shotTick) shownAt.assign(screen, screen + 64000);
}

class MainMenuTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    testData::writeGameFiles();
    headless::scheduleKey(1, 57, false, false);  // cut the logo short
    startModules();
    startUp(11);
  }
  void TearDown() override {
    platform::setTickHandler(nullptr);
    HeadlessTest::TearDown();
  }
  // The menu on a script of events at ticks from now; the ticks it took.
  static uint32_t runMenu(const std::string& events) {
    const uint32_t start = platform::tickCount();
    std::string script;
    int delta = 0;
    for (size_t at = 0; at < events.size();) {
      const size_t end = events.find('\n', at);
      const std::string line = events.substr(at, end - at);
      const size_t space = line.find(' ');
      delta = std::stoi(line.substr(0, space));
      script += std::to_string(start + uint32_t(delta)) + line.substr(space) + "\n";
      at = end == std::string::npos ? events.size() : end + 1;
    }
    std::string error;
    EXPECT_TRUE(headless::loadScript(script, error)) << error;
    headless::setTickLimit(start + uint32_t(delta) + 200);
    mainMenu();
    return platform::tickCount() - start;
  }
};

TEST_F(MainMenuTest, QSpaceEscAndTheQuitButtonLeave) {
  for (const char* leave : {"10 tap Q", "10 tap q", "10 tap Space", "10 tap Esc", "10 mouse 192 160 left\n11 mouse 192 160"}) {
    const uint32_t took = runMenu(leave);
    EXPECT_LE(took, 14u) << leave;
  }
}

TEST_F(MainMenuTest, OtherKeysDoNothing) {
  EXPECT_GE(runMenu("5 tap X\n8 tap Enter\n12 tap Q"), 12u);
}

TEST_F(MainMenuTest, AClickOnAboutOpensItsBox) {
  shotTick = platform::tickCount() + 20;
  platform::setTickHandler(takeShot);
  runMenu("10 mouse 128 160 left\n11 mouse 128 160\n30 tap Enter\n40 tap Q");
  ASSERT_EQ(shownAt.size(), 64000u);
  int well = 0;
  for (int y = 55; y <= 120; ++y)
    for (int x = 25; x <= 295; ++x) well += shownAt[size_t(y * 320 + x)] == 1;
  EXPECT_GT(well, 8000) << "the About box's dark-blue well";
}

TEST_F(MainMenuTest, StartGamePlaysAndComesBack) {
  runMenu("10 tap S\n20 press Right\n30 release Right\n40 tap Esc\n45 tap Y\n60 tap Q");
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
