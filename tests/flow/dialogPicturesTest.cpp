// The menu and the dialogs on the game's own data, as the player sees them,
// against golden pictures (tests/golden/, scripts/golden to accept a change).
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "flow/heroScreens.h"
#include "flow/mainMenu.h"
#include "flow/messageBoxes.h"
#include "flow/settingsScreen.h"
#include "flow/startup.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "render/frameBuffer.h"
#include "support/goldenPicture.h"
#include "support/headlessTest.h"
#include "view/playfield.h"
#include "world/placement.h"
#include "world/random.h"
#include "world/worldState.h"

namespace {

// A picture of the screen taken at one tick, kept in a function-local static so the tick handler,
// a lambda that captures nothing, can fill it.
struct Shot {
  uint32_t tick = 0;
  // pixels gets 64000 bytes (320 by 200) and palette 768 bytes when the tick comes; both stay
  // empty if it never does.
  std::vector<uint8_t> pixels, palette;
};
Shot& shot() {
  static Shot s;
  return s;
}

class DialogPicturesTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // The real game files are copied into the test's folder so startup reads the game's own data
    // rather than made-up data.
    for (const char* name : {"VELLMOR.IDF", "VELLMOR.IMG", "VELLMOR.TXT"})
      std::filesystem::copy_file(std::string(VELLMOR_GAME_DATA) + "/" + name, name);
    headless::scheduleKey(1, 57, false, false);  // past the logo
    startModules();
    startUp(3);
    newGame();
  }

  // The screen while `show` waits, a few ticks in; `answer` then closes it.
  static ::testing::AssertionResult showsAs(const std::string& name, const std::function<void()>& show,
                                            const char* answer = "tap Enter", uint32_t shotAfter = 6) {
    // The answer is scripted at now + 10, after the shot at now + 6 by default, so the picture
    // shows the dialog still waiting; the tick limit at now + 200 ends a run whose dialog never
    // closes.
    const uint32_t now = platform::tickCount();
    std::string error;
    if (!headless::loadScript(std::to_string(now + 10) + " " + answer + "\n", error))
      return ::testing::AssertionFailure() << error;
    headless::setTickLimit(now + 200);
    // Resetting the shot keeps a picture from an earlier call from passing for this one: if pixels
    // are still empty after show returns, the dialog closed before its shot tick.
    shot() = Shot{now + shotAfter, {}, {}};
    platform::setTickHandler([] {
      if (platform::tickCount() != shot().tick) return;
      shot().pixels.assign(platform::screenSurface(), platform::screenSurface() + 64000);
      shot().palette.assign(platform::displayPalette(), platform::displayPalette() + 768);
    });
    show();
    // The handler is taken down before the comparison so later code in the test takes no more
    // pictures.
    platform::setTickHandler(nullptr);
    if (shot().pixels.empty()) return ::testing::AssertionFailure() << name << " did not wait for its answer";
    return matchesGolden(name, shot().pixels, 320, 200, shot().palette.data());
  }
};

// Each box over the frame of play it interrupts.
TEST_F(DialogPicturesTest, TheBoxesOverPlay) {
  // A frame of play is drawn first so each box is pictured over it.
  drawFrame();
  EXPECT_TRUE(showsAs("dialog-about", showAbout));
  EXPECT_TRUE(showsAs("dialog-save", confirmSave, "tap N"));
  EXPECT_TRUE(showsAs("dialog-load", confirmLoad, "tap N"));
  EXPECT_TRUE(showsAs(
      "dialog-quit", [] { askYesNo("QUIT back to the main menu? Are you sure?"); }, "tap N"));
  EXPECT_TRUE(showsAs("dialog-notice", [] { showNotice("There is no saved game to load."); }));
  EXPECT_TRUE(showsAs("settings", showSettings));
  // K comes at now + 10, Esc 15 ticks later and Enter 5 after that, so a shot at now + 20 falls
  // while the page K opened is showing.
  EXPECT_TRUE(showsAs("settings-keys", showSettings, "tap K\n+15 tap Esc\n+5 tap Enter", 20));
  EXPECT_TRUE(showsAs("dialog-victory", showVictoryMessage));
  EXPECT_TRUE(showsAs("dialog-rescue", showRescueMessage));
}

TEST_F(DialogPicturesTest, TheMainMenu) {
  // Seeding first makes the menu's picture repeat from run to run.
  seedRandom(3);
  drawMainMenu();
  EXPECT_TRUE(showsAs(
      "main-menu", [] { mainMenu(); }, "tap Q"));
}

}  // namespace
