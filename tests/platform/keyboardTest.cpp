#include <vector>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "support/headlessTest.h"

namespace {

class KeyboardTest : public HeadlessTest {};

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
    headless::start();
    feed(c.events);
    EXPECT_EQ(drainQueue(), c.queued) << c.what;
  }
}

TEST_F(KeyboardTest, QueueHoldsFifteenKeys) {
  for (int i = 0; i < 20; ++i) platform::feedKeyEvent(A, false, false);
  EXPECT_EQ(drainQueue().size(), 15u);
}

std::vector<uint8_t> received;
void recordScanCode(uint8_t code) { received.push_back(code); }

TEST_F(KeyboardTest, InstalledHandlerGetsEveryByteAndTheQueueNothing) {
  received.clear();
  platform::setKeyboardHandler(recordScanCode);
  feed({{75, true, false, 0}, {75, true, true, 0}, {A, false, false, 0}, {Shift, false, true, 0}});
  EXPECT_EQ(received, (std::vector<uint8_t>{224, 75, 224, 203, 30, 170}));
  EXPECT_FALSE(platform::keyWaiting());

  platform::setKeyboardHandler(nullptr);
  feed({{A, false, false, 0}});
  EXPECT_EQ(drainQueue(), std::vector<int>{'a'});
  EXPECT_EQ(received.size(), 6u);
}

TEST_F(KeyboardTest, ReadKeyWaitsForAScriptedKey) {
  headless::scheduleKey(5, A, false, false);
  EXPECT_EQ(platform::readKey(), 'a');
  EXPECT_EQ(platform::tickCount(), 5u);
}

}  // namespace
