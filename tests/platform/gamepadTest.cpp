// A controller as the keyboard the game knows: directions as the cursor and
// slant keys, the face buttons as Space, Esc and P in play and as Enter and
// Esc in the menus and dialogs.
#include <utility>
#include <vector>

#include "platform/gamepad.h"
#include "platform/keyboard.h"
#include "support/headlessTest.h"

namespace {

using platform::PadButton;

std::vector<int> bytes;  // what the game's handler got; a grey key as -code

class GamepadTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    bytes.clear();
    platform::setKeyboardHandler(handler);  // play: the game's handler is in
  }
  void TearDown() override {
    platform::setKeyboardHandler(nullptr);
    HeadlessTest::TearDown();
  }
  static void handler(uint8_t byte) {
    static bool grey = false;
    if (byte == 224) {
      grey = true;
      return;
    }
    bytes.push_back(grey ? -int(byte) : int(byte));
    grey = false;
  }
  static std::vector<int> taken() { return std::exchange(bytes, {}); }
};

constexpr int released = 128;

TEST_F(GamepadTest, TheDpadAndTheStickSteerAsTheCursorKeys) {
  platform::padButton(PadButton::up, true);
  EXPECT_EQ(taken(), (std::vector<int>{-72}));
  platform::padButton(PadButton::right, true);  // up and right: Page Up, then Up lets go
  EXPECT_EQ(taken(), (std::vector<int>{-73, -(72 + released)}));
  platform::padButton(PadButton::up, false);
  platform::padButton(PadButton::right, false);
  EXPECT_EQ(taken(), (std::vector<int>{-77, -(73 + released), -(77 + released)}));

  struct Case {
    int x, y, key;  // 0: no key
  } cases[] = {{30000, 0, 77},       {0, -30000, 72},     {-30000, 0, 75},     {0, 30000, 80},    {20000, 20000, 81},
               {-20000, -20000, 71}, {20000, -20000, 73}, {-20000, 20000, 79}, {30000, 9000, 77}, {5000, 5000, 0}};
  int held = 0;
  for (const Case& c : cases) {
    platform::padStick(c.x, c.y);
    std::vector<int> expected;
    if (c.key) expected.push_back(-c.key);
    if (held && held != c.key) expected.push_back(-(held + released));
    if (held == c.key) expected.clear();
    EXPECT_EQ(taken(), expected) << "stick at " << c.x << ", " << c.y;
    held = c.key;
  }

  platform::padStick(30000, 0);
  platform::padButton(PadButton::down, true);  // the d-pad over the stick
  EXPECT_EQ(taken(), (std::vector<int>{-77, -80, -(77 + released)}));
}

TEST_F(GamepadTest, TheButtonsAreTheKeysOfPlay) {
  const std::pair<PadButton, int> buttons[] = {
      {PadButton::a, 57}, {PadButton::b, 1}, {PadButton::back, 1}, {PadButton::start, 25}};
  for (const auto& [button, key] : buttons) {
    platform::padButton(button, true);
    platform::padButton(button, false);
    EXPECT_EQ(taken(), (std::vector<int>{key, key + released}));
  }
}

TEST_F(GamepadTest, InDialogsAIsEnterAndBIsEsc) {
  platform::setKeyboardHandler(nullptr);  // a dialog reads the keyboard queue
  for (PadButton b : {PadButton::a, PadButton::start, PadButton::b}) {
    platform::padButton(b, true);
    platform::padButton(b, false);
  }
  EXPECT_EQ(platform::readKey(), 13);
  EXPECT_EQ(platform::readKey(), 27) << "Start answers nothing";
  EXPECT_FALSE(platform::keyWaiting());
}

TEST_F(GamepadTest, UnpluggedEverythingHeldIsLetGo) {
  platform::padButton(PadButton::a, true);
  platform::padStick(-30000, 0);
  taken();
  platform::padReleaseAll();
  EXPECT_EQ(taken(), (std::vector<int>{57 + released, -(75 + released)}));
  platform::padReleaseAll();
  EXPECT_TRUE(taken().empty());
}

}  // namespace
