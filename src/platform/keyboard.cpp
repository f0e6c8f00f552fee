#include "platform/keyboard.h"

#include <array>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/host.h"
#include "platform/recording.h"
#include "platform/scanCodes.h"
#include "platform/screenshot.h"

namespace platform {

namespace {

constexpr uint8_t scanKeypadFirst = scanKeypad7, scanKeypadLast = scanKeypadDot;

// The characters of the US layout, by scan code, without and with Shift.
constexpr char plainChars[58] = {0,   27,  '1', '2', '3', '4', '5', '6', '7', '8', '9',  '0', '-', '=',  8,
                                 9,   'q', 'w', 'e', 'r', 't', 'y', 'u', 'i', 'o', 'p',  '[', ']', 13,   0,
                                 'a', 's', 'd', 'f', 'g', 'h', 'j', 'k', 'l', ';', '\'', '`', 0,   '\\', 'z',
                                 'x', 'c', 'v', 'b', 'n', 'm', ',', '.', '/', 0,   '*',  0,   ' '};
constexpr char shiftedChars[58] = {0,   27,  '!', '@', '#', '$', '%', '^', '&', '*', '(', ')', '_', '+', 8,
                                   0,   'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', '{', '}', 13,  0,
                                   'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', ':', '"', '~', 0,   '|', 'Z',
                                   'X', 'C', 'V', 'B', 'N', 'M', '<', '>', '?', 0,   '*', 0,   ' '};
constexpr char keypadChars[] = "789-456+1230.";  // scan codes 71..83

// The ordinary queue: 15 keys, each a character and its scan code.
constexpr int queueSize = 16;
uint16_t queue[queueSize];
int queueHead = 0, queueTail = 0;
int pendingScan = -1;  // the second half of an extended key

KeyboardHandler installed = nullptr;
constexpr std::array<uint8_t, 128> everyKeyItself = [] {
  std::array<uint8_t, 128> map{};
  for (int code = 0; code < 128; ++code) map[size_t(code)] = uint8_t(code);
  return map;
}();
std::array<uint8_t, 128> playKeyMap = everyKeyItself;
bool shiftDown[2], ctrlDown, altDown, capsLock, numLock;
bool afterPrefix = false;

void enqueue(uint8_t character, uint8_t scan) {
  const int next = (queueTail + 1) % queueSize;
  if (next == queueHead) return;  // full: the key is lost, as on a PC
  queue[queueTail] = uint16_t(character | scan << 8);
  queueTail = next;
}

bool isLetter(char c) { return c >= 'a' && c <= 'z'; }

// The US key that types `c` without Shift; 0 for none.
uint8_t scanCodeTyping(char c) {
  for (uint8_t scan = 1; scan < sizeof plainChars; ++scan)
    if (plainChars[scan] == c && c >= ' ') return scan;
  return 0;
}

// Letter commands go by the letter printed on the key in the player's
// layout (`label`, the host's unshifted character for it): such a key
// arrives as the US key of that letter, and a letter key of the US layout
// whose label is no letter arrives as the US key of its label. Everything
// else (movement, function keys, the digits' row) goes by where it is.
uint8_t byLabel(uint8_t scanCode, bool grey, char label) {
  if (grey || label == 0 || scanCode >= sizeof plainChars) return scanCode;
  if (!isLetter(label) && !isLetter(plainChars[scanCode])) return scanCode;
  const uint8_t labelled = scanCodeTyping(label);
  return labelled ? labelled : scanCode;
}

// One key press as the system's keyboard service turns it into a queue entry.
void translatePress(uint8_t scan, bool grey) {
  const bool shift = shiftDown[0] || shiftDown[1];
  if (grey) {
    if (scan == 28) return enqueue(13, scan);
    if (scan == 53) return enqueue('/', scan);
    if (scan >= scanKeypadFirst && scan <= scanKeypadLast) return enqueue(0, scan);
    return;
  }
  if ((scan >= scanF1 && scan <= scanF10)) return enqueue(0, scan);
  if (scan == scanF11 || scan == scanF12) return enqueue(0, uint8_t(scan + 46));
  if (scan >= scanKeypadFirst && scan <= scanKeypadLast) {
    const char c = keypadChars[scan - scanKeypadFirst];
    if (c == '-' || c == '+' || numLock != shift) return enqueue(uint8_t(c), scan);
    return enqueue(0, scan);
  }
  if (scan >= sizeof plainChars) return;
  char c = plainChars[scan];
  if (c == 0) return;
  if (altDown) return enqueue(0, scan);
  if (isLetter(c)) {
    if (ctrlDown) return enqueue(uint8_t(c - 'a' + 1), scan);
    return enqueue(uint8_t(shift != capsLock ? c - 'a' + 'A' : c), scan);
  }
  if (scan == 15 && shift) return enqueue(0, scan);  // Shift+Tab
  enqueue(uint8_t(shift ? shiftedChars[scan] : c), scan);
}

// Shift, Ctrl, Alt and the locks are followed on every byte, so the queue's
// letters are right even after the game's handler had the keyboard.
bool trackModifier(uint8_t byte, bool grey) {
  const bool released = byte & 0x80;
  const uint8_t scan = byte & 0x7F;
  switch (scan) {
    case scanLeftShift:
    case scanRightShift:
      if (grey) return true;  // fake shifts some keyboards send around grey keys
      shiftDown[scan == scanRightShift] = !released;
      return true;
    case scanCtrl: ctrlDown = !released; return true;
    case scanAlt: altDown = !released; return true;
    case scanCapsLock:
      if (!released) capsLock = !capsLock;
      return true;
    case scanNumLock:
      if (!released && !grey) numLock = !numLock;
      return !grey;
    default: return false;
  }
}

void deliverByte(uint8_t byte) {
  const bool grey = afterPrefix;
  afterPrefix = byte == greyPrefix;
  const bool modifier = !afterPrefix && trackModifier(byte, grey);
  if (installed) return installed(byte);
  if (afterPrefix || modifier || (byte & 0x80)) return;
  translatePress(byte, grey);
}

void screenshot() {
  std::string path;
  const bool written = takeScreenshot(path);
  consoleWriteLine(((written ? "screenshot: " : "no screenshot: ") + path).c_str());
}

}  // namespace

KeyboardHandler keyboardHandler() { return installed; }
void setKeyboardHandler(KeyboardHandler handler) { installed = handler; }

void feedKeyEvent(uint8_t scanCode, bool greyKey, bool released, char layoutChar) {
  if (scanCode == scanF12 && !greyKey) {  // the player's key, never the game's
    if (!released) screenshot();
    return;
  }
  scanCode = byLabel(scanCode, greyKey, layoutChar) & 0x7F;
  if (installed && playKeyMap[scanCode] != scanCode) {
    scanCode = playKeyMap[scanCode];
    if (scanCode == 0) return;
  }
  feedGameKey(scanCode, greyKey, released);
}

void feedGameKey(uint8_t scanCode, bool greyKey, bool released) {
  if (isRecording()) recordKey(scanCode, greyKey, released);  // as the game took it: replays need no layout
  if (greyKey) deliverByte(greyPrefix);
  deliverByte(uint8_t((scanCode & 0x7F) | (released ? 0x80 : 0)));
}

void setPlayKeyMap(const uint8_t map[128]) {
  playKeyMap = everyKeyItself;
  if (map)
    for (size_t code = 0; code < playKeyMap.size(); ++code) playKeyMap[code] = map[code] & 0x7F;
}

bool keyWaiting() {
  pump();
  return pendingScan >= 0 || queueHead != queueTail;
}

bool keyOrCloseWaiting() { return keyWaiting() || closeRequested(); }

uint8_t readKey() {
  while (!keyWaiting()) idle();
  if (pendingScan >= 0) {
    const uint8_t scan = uint8_t(pendingScan);
    pendingScan = -1;
    return scan;
  }
  const uint16_t entry = queue[queueHead];
  queueHead = (queueHead + 1) % queueSize;
  const uint8_t character = uint8_t(entry & 0xFF);
  if (character == 0) pendingScan = entry >> 8;
  return character;
}

void setKeyboardLocks(bool capsLockOn, bool numLockOn) {
  capsLock = capsLockOn;
  numLock = numLockOn;
}

void resetKeyboard() {
  queueHead = queueTail = 0;
  pendingScan = -1;
  installed = nullptr;
  shiftDown[0] = shiftDown[1] = ctrlDown = altDown = capsLock = false;
  numLock = false;
  afterPrefix = false;
  setPlayKeyMap(nullptr);
}

}  // namespace platform
