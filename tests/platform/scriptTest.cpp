/*
 * Tick-stamped script lines, loaded from memory or from a file, feed keys, mouse positions and
 * clock jumps into the platform layer. The tests read them back through readKey, readMouseState
 * and tickCount as the game would, while headless::advanceTicks moves the clock. Loading refuses a
 * bad line with a message that names it. A recording is a script with a header and an end line,
 * and it may carry only input. Key names and set-1 scan codes are checked to convert both ways.
 */
#include <sys/stat.h>

#include <fstream>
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
  // A leading + counts from the previous line's tick: Hi is due at 3 + 2 = 5 and the Right press
  // at 10 + 1 = 11, the last tick scripted.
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
  // Script x 100 reads as 200 because the mouse reports x in half pixels.
  EXPECT_EQ(mouse.x, 200);
  EXPECT_EQ(mouse.y, 50);
  EXPECT_EQ(mouse.buttons, 1);
  // Right reads as 0 and then its scan code 77. Only ten ticks were advanced, yet this press, due
  // at 11, is read and the clock ends at 11.
  EXPECT_EQ(platform::readKey(), 0);
  EXPECT_EQ(platform::readKey(), 77);
  EXPECT_EQ(platform::tickCount(), 11u);
}

TEST_F(ScriptTest, MistakesNameTheirLine) {
  using namespace std::string_literals;
  // Each case loads alone. A relative tick adds to the previous line's tick (99999999 + 999999999
  // = 1099999998), and a tap at the last allowed tick is still refused, reported one tick later.
  struct Case {
    std::string script;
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
      {"10 tap a\n9 tap b\n", "line 2: tick 9 is before the previous line's, 10 (lines go in time order)"},
      {"1 shot /tmp/x.png\n",
       "line 1: shot writes only inside the current folder (no absolute path, no '..'): '/tmp/x.png'"},
      {"1 shot pictures/../../x.png\n",
       "line 1: shot writes only inside the current folder (no absolute path, no '..'): 'pictures/../../x.png'"},
      {"1 shot ..\n", "line 1: shot writes only inside the current folder (no absolute path, no '..'): '..'"},
      {"1 late 2\n", "line 1: late needs \"late <ticks> poll <n>\""},
      {"1 late 0 poll 3\n", "line 1: late needs at least 1 tick"},
      // Bytes a terminal would act on are shown, not sent.
      {"1 tap \x01q\x7f\n", "line 1: unknown key '\\x01q\\x7f'"},
      {"1 tap Enter\n2 jump\0 now\n"s, "line 2: unknown action 'jump\\x00'"},
      {std::string(5000, ' ') + "1 tap Enter\n", "line 1: longer than 4096 characters"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(headless::loadScript(c.script, error));
    EXPECT_EQ(error, c.error);
  }
}

TEST_F(ScriptTest, ARecordingOnlyFeedsInput) {
  std::string error;
  headless::Recording recording;
  // A shot line is refused in a recording, though a script would take it.
  EXPECT_FALSE(
      headless::loadRecording("version 1\nseed 2\n5 tap Enter\n6 shot x.png\nend 9 00000000\n", "1", recording, error));
  EXPECT_EQ(error, "line 4: a recording only feeds input: it takes no screenshots");
  // A byte-order mark from an editor is no part of the first line.
  EXPECT_TRUE(headless::loadRecording("\xEF\xBB\xBFversion 1\r\nseed 2\r\n5 tap Enter\r\nend 9 0000abcd\r\n", "1",
                                      recording, error))
      << error;
  // The second load accepts the mark and the \r\n line ends, and the end line's hex 0000abcd comes
  // back as the checksum 0xabcd.
  EXPECT_EQ(recording.seed, 2u);
  EXPECT_EQ(recording.endTick, 9u);
  EXPECT_EQ(recording.checksum, 0xabcdu);
}

// A pipe, a device or a folder is no script: it may never end, and a script
// is read twice.
TEST_F(ScriptTest, OnlyRegularFilesAreRead) {
  // Opening a named pipe for reading waits for a writer and /dev/zero never ends, so each must be
  // refused before it is read.
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  ::mkdir("folder", 0700);
  for (const char* path : {"pipe", "folder", "/dev/zero"}) {
    std::string error;
    EXPECT_FALSE(headless::loadScriptFile(path, error)) << path;
    EXPECT_EQ(error, std::string(path) + ": not a regular file (a script or recording is a file read from its start)");
  }
  std::string error;
  EXPECT_FALSE(headless::loadScriptFile("missing.txt", error));
  EXPECT_EQ(error, "cannot read missing.txt: No such file or directory");
}

// However long a script, only the events of the lines due are held; they
// reach the game at their ticks as a script in memory's do.
TEST_F(ScriptTest, AFileIsReadAsTheClockReachesItsLines) {
  // Line n moves the mouse to (n % 320, n % 200) at tick n, so the position at any tick is known
  // without keeping the lines.
  constexpr int lines = 200000;
  {
    std::ofstream file("long.txt");
    for (int n = 1; n <= lines; ++n) file << n << " mouse " << n % 320 << " " << n % 200 << "\n";
  }
  std::string error;
  ASSERT_TRUE(headless::loadScriptFile("long.txt", error)) << error;
  EXPECT_EQ(platform::lastScriptedTick(), uint32_t(lines));
  size_t mostHeld = 0;
  for (int tick = 1; tick <= lines; tick += 997) {
    // Steps of 997 ticks land on scattered ticks: at tick 998 the mouse is at x 38, read as 76,
    // and at y 198.
    headless::advanceTicks(uint32_t(tick) - platform::tickCount());
    mostHeld = std::max(mostHeld, platform::scriptedEventsHeld());
    const platform::MouseState mouse = platform::readMouseState();
    ASSERT_EQ(mouse.x, 2 * (tick % 320)) << tick;
    ASSERT_EQ(mouse.y, tick % 200) << tick;
  }
  // At most one scripted event is held at any sampled tick, however many lines the file has.
  EXPECT_LE(mostHeld, 1u);
}

// A recording made on a busy machine says where the game's clock jumped on;
// the replay jumps at the same poll, and events of the ticks passed by arrive
// there together.
TEST_F(ScriptTest, LateLinesMoveTheClockOn) {
  std::string error;
  // At tick 5 the clock jumps 3 ticks on, at poll 0. The last tick scripted is 9, one past the Esc
  // tap at 8.
  ASSERT_TRUE(headless::loadScript("5 late 3 poll 0\n6 tap Enter\n8 tap Esc\n", error)) << error;
  EXPECT_EQ(platform::lastScriptedTick(), 9u);
  headless::advanceTicks(4);
  EXPECT_EQ(platform::tickCount(), 4u);
  // The fifth tick lands on 8 instead of 5, and the Enter at 6 and the Esc at 8, passed in the
  // jump, are both waiting.
  headless::advanceTicks(1);
  EXPECT_EQ(platform::tickCount(), 8u);
  EXPECT_EQ(platform::readKey(), 13);
  EXPECT_EQ(platform::readKey(), 27);
}

// The names against the PC's set-1 scan codes, written out here rather than
// read from the game's own table.
TEST_F(ScriptTest, KeyNamesAreThePcsKeys) {
  const struct {
    const char* name;
    uint8_t scan;
    bool grey;
  } keys[] = {
      {"Esc", 1, false},     {"1", 2, false},          {"0", 11, false},       {"Minus", 12, false},
      {"Equals", 13, false}, {"Backspace", 14, false}, {"Tab", 15, false},     {"q", 16, false},
      {"p", 25, false},      {"Enter", 28, false},     {"Ctrl", 29, false},    {"a", 30, false},
      {"l", 38, false},      {"LShift", 42, false},    {"z", 44, false},       {"m", 50, false},
      {"RShift", 54, false}, {"Alt", 56, false},       {"Space", 57, false},   {"CapsLock", 58, false},
      {"F1", 59, false},     {"F10", 68, false},       {"NumLock", 69, false}, {"ScrollLock", 70, false},
      {"KP7", 71, false},    {"KP8", 72, false},       {"KP9", 73, false},     {"KPMinus", 74, false},
      {"KP4", 75, false},    {"KP5", 76, false},       {"KP6", 77, false},     {"KPPlus", 78, false},
      {"KP1", 79, false},    {"KP2", 80, false},       {"KP3", 81, false},     {"KP0", 82, false},
      {"KPDot", 83, false},  {"F11", 87, false},       {"F12", 88, false},     {"KPEnter", 28, true},
      {"Home", 71, true},    {"Up", 72, true},         {"PgUp", 73, true},     {"Left", 75, true},
      {"Right", 77, true},   {"End", 79, true},        {"Down", 80, true},     {"PgDn", 81, true},
      {"Insert", 82, true},  {"Delete", 83, true},
  };
  for (const auto& key : keys) {
    uint8_t scan = 0;
    // grey starts opposite to the expected value, so a lookup that never set it fails.
    bool grey = !key.grey;
    ASSERT_TRUE(platform::keyByName(key.name, scan, grey)) << key.name;
    EXPECT_EQ(scan, key.scan) << key.name;
    EXPECT_EQ(grey, key.grey) << key.name;
    EXPECT_EQ(platform::keyName(key.scan, key.grey), key.name);
  }
}

TEST_F(ScriptTest, KeyNames) {
  uint8_t scan = 0;
  bool grey = false;
  ASSERT_TRUE(platform::keyByName("F10", scan, grey));
  EXPECT_EQ(scan, 68);
  // Names match without regard to case: pgdn finds PgDn, which is grey, while KP3 has the same
  // scan code without grey.
  ASSERT_TRUE(platform::keyByName("pgdn", scan, grey));
  EXPECT_EQ(scan, 81);
  EXPECT_TRUE(grey);
  ASSERT_TRUE(platform::keyByName("KP3", scan, grey));
  EXPECT_EQ(scan, 81);
  EXPECT_FALSE(grey);
  ASSERT_TRUE(platform::keyByName("q", scan, grey));
  EXPECT_EQ(scan, 16);
  EXPECT_FALSE(platform::keyByName("F13", scan, grey));
  // scan0 and scan128 lie just outside codes 1 to 127, the range the round trip below covers.
  for (const char* bad : {"scan0", "scan128", "grey", "scanx", "grey1234"})
    EXPECT_FALSE(platform::keyByName(bad, scan, grey)) << bad;
}

// Every key a recording can meet has a name that reads back as that key.
TEST_F(ScriptTest, EveryKeyNameReadsBack) {
  // All 127 codes in both grey states must round-trip. This includes codes without a name, which
  // come back in the scanNNN form, such as scan100.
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
