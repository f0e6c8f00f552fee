// The game started up on made-up data (the logo cut short), events scripted
// from the present tick, and the screen as it stood at a tick while the game
// waits in some loop of its own.
#pragma once
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "flow/startup.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "render/frameBuffer.h"
#include "support/gameData.h"
#include "support/headlessTest.h"

class StartedGameTest : public HeadlessTest {
 protected:
  void startGame(uint32_t seed) {
    testData::writeGameFiles();
    headless::scheduleKey(1, 57, false, false);
    startModules();
    startUp(seed);
  }
  using Events = std::vector<std::pair<uint32_t, std::string>>;
  // Each event at its tick counted from now; the run ends (exit code 3) if it
  // still waits `grace` ticks after the last.
  static void scriptFromNow(const Events& events, uint32_t grace = 200) {
    const uint32_t now = platform::tickCount();
    std::string script;
    uint32_t last = 0;
    for (const auto& [tick, action] : events) {
      script += std::to_string(now + tick) + " " + action + "\n";
      last = std::max(last, tick);
    }
    std::string error;
    ASSERT_TRUE(headless::loadScript(script, error)) << error;
    headless::setTickLimit(now + last + grace);
  }
};

// The screen as it stood at the given tick, taken by a tick handler (a new
// test's start puts the system's handler back).
inline std::vector<uint8_t>& screenShot() {
  static std::vector<uint8_t> picture;
  return picture;
}
inline uint32_t& screenShotTick() {
  static uint32_t tick = 0;
  return tick;
}
inline void shootScreenAt(uint32_t tick) {
  screenShotTick() = tick;
  screenShot().clear();
  platform::setTickHandler([] {
    if (platform::tickCount() == screenShotTick()) screenShot().assign(screen, screen + 64000);
  });
}
