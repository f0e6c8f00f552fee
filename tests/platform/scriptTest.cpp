#include <string>

#include "platform/clock.h"
#include "platform/keyNames.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/scriptedInput.h"
#include "support/headlessTest.h"

namespace {

class ScriptTest : public HeadlessTest {};

TEST_F(ScriptTest, EventsArriveAtTheirTicks) {
  std::string error;
  ASSERT_TRUE(
      headless::loadScript("# start\n"
                           "3 tap Enter\n"
                           "+2 type Hi\n"
                           "10 mouse 100 50 left\n"
                           "+1 press Right\n",
                           error))
      << error;
  EXPECT_EQ(platform::lastScriptedTick(), 11u);
  headless::advanceTicks(2);
  EXPECT_FALSE(platform::keyWaiting());
  headless::advanceTicks(1);
  EXPECT_EQ(platform::readKey(), 13);
  headless::advanceTicks(5);
  EXPECT_EQ(platform::readKey(), 'h');
  EXPECT_EQ(platform::readKey(), 'i');
  headless::advanceTicks(2);
  const platform::MouseState mouse = platform::readMouseState();
  EXPECT_EQ(mouse.x, 200);
  EXPECT_EQ(mouse.y, 50);
  EXPECT_EQ(mouse.buttons, 1);
  EXPECT_EQ(platform::readKey(), 0);
  EXPECT_EQ(platform::readKey(), 77);
  EXPECT_EQ(platform::tickCount(), 11u);
}

TEST_F(ScriptTest, MistakesNameTheirLine) {
  struct Case {
    const char* script;
    const char* error;
  } cases[] = {
      {"1 tap Enter\n2 tap Nowhere\n", "line 2: unknown key 'Nowhere'"},
      {"x tap Enter\n", "line 1: bad tick 'x'"},
      {"4 jump\n", "line 1: unknown action 'jump'"},
      {"4 mouse 3\n", "line 1: mouse needs x from 0 to 319 and y from 0 to 199"},
      {"4 mouse 2000000000 100\n", "line 1: mouse needs x from 0 to 319 and y from 0 to 199"},
      {"4 mouse 10 -1\n", "line 1: mouse needs x from 0 to 319 and y from 0 to 199"},
      {"4 mouse 10x 5\n", "line 1: mouse needs x from 0 to 319 and y from 0 to 199"},
      {"100000001 tap Enter\n", "line 1: tick 100000001 is beyond the last allowed, 100000000"},
      {"99999999 tap Enter\n+999999999 tap Enter\n", "line 2: tick 1099999998 is beyond the last allowed, 100000000"},
      {"100000000 tap Enter\n", "line 1: tick 100000001 is beyond the last allowed, 100000000"},
      {"99999999 type ab\n", "line 1: tick 100000003 is beyond the last allowed, 100000000"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(headless::loadScript(c.script, error));
    EXPECT_EQ(error, c.error);
  }
}

TEST_F(ScriptTest, KeyNames) {
  uint8_t scan = 0;
  bool grey = false;
  ASSERT_TRUE(platform::keyByName("F10", scan, grey));
  EXPECT_EQ(scan, 68);
  ASSERT_TRUE(platform::keyByName("pgdn", scan, grey));
  EXPECT_EQ(scan, 81);
  EXPECT_TRUE(grey);
  ASSERT_TRUE(platform::keyByName("KP3", scan, grey));
  EXPECT_EQ(scan, 81);
  EXPECT_FALSE(grey);
  ASSERT_TRUE(platform::keyByName("q", scan, grey));
  EXPECT_EQ(scan, 16);
  EXPECT_FALSE(platform::keyByName("F13", scan, grey));
  for (const char* bad : {"scan0", "scan128", "grey", "scanx", "grey1234"})
    EXPECT_FALSE(platform::keyByName(bad, scan, grey)) << bad;
}

// Every key a recording can meet has a name that reads back as that key.
TEST_F(ScriptTest, EveryKeyNameReadsBack) {
  for (int code = 1; code < 128; ++code)
    for (bool greyKey : {false, true}) {
      const std::string name = platform::keyName(uint8_t(code), greyKey);
      uint8_t scan = 0;
      bool grey = !greyKey;
      ASSERT_TRUE(platform::keyByName(name, scan, grey)) << name;
      EXPECT_EQ(scan, code) << name;
      EXPECT_EQ(grey, greyKey) << name;
    }
  EXPECT_EQ(platform::keyName(77, true), "Right");
  EXPECT_EQ(platform::keyName(16, false), "q");
  EXPECT_EQ(platform::keyName(100, false), "scan100");
}

}  // namespace
