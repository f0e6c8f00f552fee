#include "flow/keyboardHandler.h"

#include "input/sound.h"
#include "platform/keyboard.h"
#include "platform/scanCodes.h"
#include "resources/formatting.h"
#include "ui/fonts.h"
#include "world/worldState.h"

uint8_t keyboardInstalled = 0;

namespace {

platform::KeyboardHandler savedKeyboardHandler = nullptr;

using namespace platform;

void dispatch(uint8_t code) {
  if (code == scanEsc || code == scanQ) quitRequested = 1;
  else if (code >= scanF1 && code <= scanNumLock) pendingCommand = int16_t(code - scanF1 + 1);  // F1..F10, Num Lock
  else if (code == scanSpace) pendingCommand = dropItemCommand;
  else if (code == scanC) pendingCommand = nextColourKeyCommand;
  else if (code == scanP) pendingCommand = pauseCommand;
  else if (code == scanS) pendingCommand = saveGameCommand;
  else if (code == scanL) pendingCommand = loadGameCommand;
  else if (code == scanBackspace) debugMode = !debugMode;
  else if (code == scanF11) pendingCommand = settingsCommand;
  // The sound test, in debug mode: the releases of the keys 1 to Q (scan
  // codes 2 to 16) play the effects 1 to 15.
  else if (code >= (scan1 | releaseBit) && code <= (scanQ | releaseBit) && debugMode)
    startSound(int16_t(code - (scan1 | releaseBit) + 1));
}

// The eight steering keys (keypad or grey): facing by press code, and which
// way the hero then faces (-1: as he was).
struct Steering {
  uint8_t pressCode;
  uint8_t facing;
  int8_t facesRight;
};
constexpr Steering steering[8] = {
    {scanKeypad7, northWest, 0}, {scanKeypad8, north, -1},    {scanKeypad9, northEast, 1}, {scanKeypad4, west, 0},
    {scanKeypad6, east, 1},      {scanKeypad1, southWest, 0}, {scanKeypad2, south, -1},    {scanKeypad3, southEast, 1},
};

// A steering key pressed and let go between two frames still walks the hero
// one step: its release waits for the frame that sees the press.
bool pressUnseen = false;
bool stopOwed = false;

// The hero walks the way of the last steering key pressed; releasing a key
// stops him only if it is the key of his current direction.
void steer(uint8_t code) {
  for (const Steering& s : steering) {
    if (code == s.pressCode) {
      player.facing = s.facing;
      if (s.facesRight >= 0) player.facesRight = uint8_t(s.facesRight);
      player.walking = 1;
      pressUnseen = true;
      stopOwed = false;
    } else if (code == (s.pressCode | releaseBit) && player.facing == s.facing) {
      if (pressUnseen) stopOwed = true;
      else player.walking = 0;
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

void keysSeenByFrame() {
  pressUnseen = false;
  if (stopOwed) player.walking = 0;
  stopOwed = false;
}

void installKeyboard() {
  lastScanCode = 0;
  pendingCommand = 0;
  pressUnseen = stopOwed = false;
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
