/*
 * Checks how fed key events become what the game reads. With no handler installed, they fill a
 * fifteen-key queue: a character code for ordinary keys, and 0 then the scan code for extended and
 * function keys. With a handler installed, the handler gets the raw bytes, with 224 before grey
 * keys and 128 added for releases, and the queue stays empty. It also covers scripted keys, a
 * reset after a lone prefix byte, and the mapping of browser key names and USB usages to PC keys.
 */
#include <vector>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/pcKeys.h"
#include "support/headlessTest.h"

namespace {

class KeyboardTest : public HeadlessTest {};

// One event as feedKeyEvent takes it: the scan code, whether it is a grey key, press or release,
// and the layout's character, with 0 where the scan code alone decides.
struct Press {
  uint8_t scan;
  bool grey;
  bool release;
  char layout;
};

// Everything waiting in the ordinary queue, as readKey hands it out.
std::vector<int> drainQueue() {
  std::vector<int> keys;
  while (platform::keyWaiting()) keys.push_back(platform::readKey());
  return keys;
}

void feed(const std::vector<Press>& presses) {
  for (const Press& p : presses) platform::feedKeyEvent(p.scan, p.grey, p.release, p.layout);
}

struct QueueCase {
  const char* what;
  std::vector<Press> events;
  std::vector<int> queued;
};

constexpr uint8_t A = 30, Shift = 42, Caps = 58, NumLock = 69, One = 2;

TEST_F(KeyboardTest, KeyPressesFillTheQueueAsTheBiosDid) {
  // Each case lists the events fed and the queue's whole content afterwards. A grey arrow and
  // keypad 8 without Num Lock both give 0 then 72, grey Enter gives 13 like Enter, and the
  // layout's 'a' wins over scan code 16's own letter.
  const QueueCase cases[] = {
      {"letter", {{A, false, false, 0}, {A, false, true, 0}}, {'a'}},
      {"shifted letter", {{Shift, false, false, 0}, {A, false, false, 0}}, {'A'}},
      {"caps lock", {{Caps, false, false, 0}, {Caps, false, true, 0}, {A, false, false, 0}}, {'A'}},
      {"caps lock and shift", {{Caps, false, false, 0}, {Shift, false, false, 0}, {A, false, false, 0}}, {'a'}},
      {"shift released", {{Shift, false, false, 0}, {Shift, false, true, 0}, {A, false, false, 0}}, {'a'}},
      {"shifted digit", {{Shift, false, false, 0}, {One, false, false, 0}}, {'!'}},
      {"enter, esc, backspace", {{28, false, false, 0}, {1, false, false, 0}, {14, false, false, 0}}, {13, 27, 8}},
      {"grey arrow", {{77, true, false, 0}}, {0, 77}},
      {"function key", {{59, false, false, 0}}, {0, 59}},
      {"keypad without num lock", {{72, false, false, 0}}, {0, 72}},
      {"keypad with num lock", {{NumLock, false, false, 0}, {72, false, false, 0}}, {'8'}},
      {"grey enter", {{28, true, false, 0}}, {13}},
      {"the layout's letter", {{16, false, false, 'a'}}, {'a'}},
      {"releases only", {{A, false, true, 0}, {77, true, true, 0}}, {}},
  };
  for (const QueueCase& c : cases) {
    // Restarting per case keeps a Caps Lock or Num Lock set by one case out of the next.
    headless::start();
    feed(c.events);
    EXPECT_EQ(drainQueue(), c.queued) << c.what;
  }
}

TEST_F(KeyboardTest, QueueHoldsFifteenKeys) {
  // Twenty presses with no reads in between: the five beyond the fifteenth are not kept.
  for (int i = 0; i < 20; ++i) platform::feedKeyEvent(A, false, false);
  EXPECT_EQ(drainQueue().size(), 15u);
}

std::vector<uint8_t> received;
void recordScanCode(uint8_t code) { received.push_back(code); }

TEST_F(KeyboardTest, InstalledHandlerGetsEveryByteAndTheQueueNothing) {
  received.clear();
  platform::setKeyboardHandler(recordScanCode);
  feed({{75, true, false, 0}, {75, true, true, 0}, {A, false, false, 0}, {Shift, false, true, 0}});
  // The grey 75 press gives 224, 75 and its release 224, 75+128=203. A gives 30, and the Shift
  // release gives 42+128=170.
  EXPECT_EQ(received, (std::vector<uint8_t>{224, 75, 224, 203, 30, 170}));
  EXPECT_FALSE(platform::keyWaiting());

  platform::setKeyboardHandler(nullptr);
  // With the handler gone, events reach the queue again and received stays at six bytes.
  feed({{A, false, false, 0}});
  EXPECT_EQ(drainQueue(), std::vector<int>{'a'});
  EXPECT_EQ(received.size(), 6u);
}

TEST_F(KeyboardTest, ReadKeyWaitsForAScriptedKey) {
  headless::scheduleKey(5, A, false, false);
  // readKey blocks, running the virtual clock until the key scheduled for tick 5 arrives, so the
  // clock stands at 5 afterwards.
  EXPECT_EQ(platform::readKey(), 'a');
  EXPECT_EQ(platform::tickCount(), 5u);
}

// A reset forgets an extended key's prefix byte that came alone (224, as a
// release of scan code 96 reads): the next key is an ordinary one.
TEST_F(KeyboardTest, AResetForgetsAPrefixLeftWaiting) {
  platform::feedKeyEvent(96, false, true, 0);
  platform::resetKeyboard();
  feed({{A, false, false, 'a'}});
  EXPECT_EQ(drainQueue(), std::vector<int>{'a'});
}

// The browser names keys by where they are (KeyboardEvent.code), as SDL
// numbers them by their USB usage: both reach the same PC keys.
TEST(PcKeysTest, TheWebsKeyNamesAndUsbUsagesGiveTheSamePcKeys) {
  const struct {
    const char* code;
    int usage;
    uint8_t scan;
    bool grey;
  } cases[] = {{"KeyA", 4, 30, false},           {"KeyQ", 20, 16, false},
               {"Digit0", 39, 11, false},        {"Enter", 40, 28, false},
               {"NumpadEnter", 88, 28, true},    {"Escape", 41, 1, false},
               {"Space", 44, 57, false},         {"F1", 58, 59, false},
               {"F12", 69, 88, false},           {"ArrowUp", 82, 72, true},
               {"Numpad8", 96, 72, false},       {"ArrowRight", 79, 77, true},
               {"ControlRight", 228, 29, true},  {"AltRight", 230, 56, true},
               {"ShiftLeft", 225, 42, false},    {"Backquote", 53, 41, false},
               {"IntlBackslash", 100, 86, false}};
  for (const auto& c : cases) {
    // Both lookups must agree with each other on the scan code and the grey flag.
    const platform::PcKey byCode = platform::pcKeyForCode(c.code), byUsage = platform::pcKeyForUsage(c.usage);
    EXPECT_EQ(byCode.scanCode, c.scan) << c.code;
    EXPECT_EQ(byCode.grey, c.grey) << c.code;
    EXPECT_EQ(byUsage.scanCode, c.scan) << c.code;
    EXPECT_EQ(byUsage.grey, c.grey) << c.code;
  }
  // Names must match exactly: lower case, a trailing space or a bare prefix give scan code 0, as
  // does an empty name.
  for (const char* none : {"MetaLeft", "ContextMenu", "", "keya", "KeyA ", "Key"})
    EXPECT_EQ(platform::pcKeyForCode(none).scanCode, 0) << "'" << none << "' is no PC key";
  EXPECT_EQ(platform::pcKeyForCode(nullptr).scanCode, 0);
  EXPECT_EQ(platform::pcKeyForUsage(227).scanCode, 0) << "the Windows key";
}

}  // namespace
