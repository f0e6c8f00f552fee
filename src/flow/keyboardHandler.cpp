#include "flow/keyboardHandler.h"

#include "input/sound.h"
#include "platform/keyboard.h"
#include "resources/formatting.h"
#include "ui/fonts.h"
#include "world/worldState.h"

uint8_t keyboardInstalled = 0;

namespace {

platform::KeyboardHandler savedKeyboardHandler = nullptr;

void dispatch(uint8_t code) {
  if (code == 1 || code == 16) quitRequested = 1;                                     // Esc, Q
  else if (code >= 59 && code <= 69) pendingCommand = int16_t(code - 58);             // F1..F10, Num Lock
  else if (code == 57) pendingCommand = dropItemCommand;                              // Space
  else if (code == 46) pendingCommand = nextColourKeyCommand;                         // C
  else if (code == 25) pendingCommand = pauseCommand;                                 // P
  else if (code == 31) pendingCommand = saveGameCommand;                              // S
  else if (code == 38) pendingCommand = loadGameCommand;                              // L
  else if (code == 14) debugMode = !debugMode;                                        // Backspace
  else if (code >= 130 && code <= 144 && debugMode) startSound(int16_t(code - 129));  // the sound test
}

// The eight steering keys (keypad or grey): facing by press code, and which
// way the hero then faces (-1: as he was).
struct Steering {
  uint8_t pressCode;
  uint8_t facing;
  int8_t facesRight;
};
constexpr Steering steering[8] = {
    {71, 7, 0}, {72, 0, -1}, {73, 1, 1}, {75, 6, 0}, {77, 2, 1}, {79, 5, 0}, {80, 4, -1}, {81, 3, 1},
};

// The hero walks the way of the last steering key pressed; releasing a key
// stops him only if it is the key of his current direction.
void steer(uint8_t code) {
  for (const Steering& s : steering) {
    if (code == s.pressCode) {
      player.facing = s.facing;
      if (s.facesRight >= 0) player.facesRight = uint8_t(s.facesRight);
      player.walking = 1;
    } else if (code == s.pressCode + 128 && player.facing == s.facing) {
      player.walking = 0;
    }
  }
}

}  // namespace

void handleScanCode(uint8_t scanCode) {
  lastScanCode = scanCode;
  dispatch(scanCode);
  steer(scanCode);
  drawTextOnBox(310, 192, hexByte(lastScanCode), 10, 0, 1);
}

void installKeyboard() {
  lastScanCode = 0;
  pendingCommand = 0;
  if (keyboardInstalled) return;
  savedKeyboardHandler = platform::keyboardHandler();
  platform::setKeyboardHandler(handleScanCode);
  keyboardInstalled = 1;
}

void removeKeyboard() {
  if (!keyboardInstalled) return;
  platform::setKeyboardHandler(savedKeyboardHandler);
  keyboardInstalled = 0;
}
