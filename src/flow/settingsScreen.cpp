#include "flow/settingsScreen.h"

#include <algorithm>
#include <string>

#include "flow/playerSettings.h"
#include "input/mouse.h"
#include "input/sound.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/scanCodes.h"
#include "platform/speaker.h"
#include "render/frameBuffer.h"
#include "resources/formatting.h"
#include "ui/fonts.h"
#include "ui/panels.h"

using platform::HostSettings;
using platform::PictureFit;

namespace {

constexpr uint8_t enterKey = 13;
constexpr uint8_t actionKey = 128;  // a click on the keys page's button of action n gives 128 + n
constexpr int16_t glyphWidth = 5;   // font slot 1
constexpr uint8_t wellColour = 1, titleColour = 14, textColour = 15, warningColour = 12;
constexpr int volumeStep = 10;

void centred(int16_t y, const std::string& text, uint8_t colour) {
  drawText(int16_t(160 - glyphWidth * int16_t(text.size()) / 2), y, text.c_str(), colour, 1);
}

const char* onOff(bool on) { return on ? "on" : "off"; }

void button(int16_t x, int16_t y, int16_t halfWidth, uint8_t hotKey, const std::string& caption) {
  addButton(x, y, halfWidth, hotKey, caption.c_str(), 7, 1);
}

// A short tone at the new volume, at the pitch of the game's own beeps. It
// stops by itself on the clock's ticks, so the screen takes the next key at
// once (a wait here would lose keys typed quickly, as every dialog forgets
// keys typed before it waits).
constexpr int toneTicks = 4;
int toneTicksLeft = 0;
platform::TickHandler tickHandlerBefore = nullptr;

constexpr uint16_t toneHertz = 880;

// After the handler before it: in play the game's sound timer silences the
// speaker on every tick without an effect.
void toneTick() {
  if (tickHandlerBefore) tickHandlerBefore();
  if (toneTicksLeft <= 0) return;
  if (--toneTicksLeft == 0) platform::speakerOff();
  else platform::speakerOn(toneHertz);
}

void testTone() {
  platform::speakerOn(toneHertz);
  toneTicksLeft = toneTicks;
}

void listenForToneTicks() {
  tickHandlerBefore = platform::tickHandler();
  platform::setTickHandler(toneTick);
}

void stopToneTicks() {
  if (toneTicksLeft > 0) platform::speakerOff();
  toneTicksLeft = 0;
  platform::setTickHandler(tickHandlerBefore);
}

// ---- The first page: the host's settings.

void drawHostPage(const PlayerSettings& s) {
  const HostSettings& h = s.host;
  hidePointer();
  drawPanel(45, 24, 275, 176);
  drawWell(50, 29, 270, 171, wellColour);
  centred(35, "Settings", titleColour);
  clearButtons();
  addButton(92, 54, 10, '-', "-", 7, 1);
  centred(51, "Volume " + std::to_string(h.volume), textColour);
  addButton(228, 54, 10, '+', "+", 7, 1);
  addButton(160, 68, 70, 'T', "Test tone", 7, 1);
  button(160, 82, 70, 'S', std::string("Speaker: ") + (h.rawSpeaker ? "raw" : "cone (softened)"));
  button(160, 96, 70, 'F', std::string("Full screen: ") + onOff(h.fullscreen));
  button(160, 110, 70, 'P', std::string("Picture: ") + (h.fit == PictureFit::fill ? "fill" : "whole steps"));
  button(160, 124, 70, 'C', std::string("Controller: ") + onOff(h.controllers));
  button(160, 138, 70, 'G', std::string("Game sounds: ") + onOff(h.soundOn));
  addButton(117, 157, 40, 'K', "Keys of play", 7, 1);
  addButton(203, 157, 40, enterKey, "Done", 7, 1);
  showPointer();
}

// The volume's step for a key: down by - (and the Left arrow), up by +
// (unshifted, =, and the Right arrow); 0 for any other key.
int volumeChange(uint8_t key) {
  const bool arrow = key == extendedKey;
  if (key == '-' || key == '_' || (arrow && lastExtendedScan == platform::scanKeypad4)) return -volumeStep;
  if (key == '+' || key == '=' || (arrow && lastExtendedScan == platform::scanKeypad6)) return volumeStep;
  return 0;
}

// What a key or click on the first page changes; false for none. Every
// change of the sound (`tone`) is heard at once.
bool changeHostSetting(uint8_t key, PlayerSettings& s, bool& tone) {
  HostSettings& h = s.host;
  const int step = volumeChange(key);
  h.volume = std::clamp(h.volume + step, platform::minimumVolume, platform::maximumVolume);
  tone = step != 0 || key == 'T' || key == 'S';
  switch (key) {
    case 'T': break;
    case 'S': h.rawSpeaker = !h.rawSpeaker; break;
    case 'F': h.fullscreen = !h.fullscreen; break;
    case 'P': h.fit = h.fit == PictureFit::fill ? PictureFit::wholeSteps : PictureFit::fill; break;
    case 'C': h.controllers = !h.controllers; break;
    case 'G': h.soundOn = !h.soundOn; break;
    default: return step != 0;
  }
  return true;
}

// ---- The second page: the keys of play, in two columns.

constexpr int keysPerColumn = 13;

int16_t keyButtonX(int action) { return action < keysPerColumn ? 85 : 235; }
int16_t keyButtonY(int action) { return int16_t(30 + 11 * (action % keysPerColumn)); }

std::string keyCaption(const PlayKeys& keys, int action) {
  return std::string(playActionRow(action).caption) + ": " + playKeyName(keys.key[action]);
}

void sayOnKeysPage(const std::string& line, uint8_t colour) {
  hidePointer();
  fillRectOn(11, 9, 309, 19, platform::screenSurface(), wellColour);
  centred(12, line, colour);
  showPointer();
}

// The chosen key's mark: a frame round its button.
void markChoice(int action, uint8_t colour) {
  const int16_t x1 = int16_t(keyButtonX(action) - 72), x2 = int16_t(keyButtonX(action) + 72);
  const int16_t y1 = int16_t(keyButtonY(action) - 6), y2 = int16_t(keyButtonY(action) + 6);
  uint8_t* screen = platform::screenSurface();
  hidePointer();
  fillRectOn(x1, y1, x2, y1, screen, colour);
  fillRectOn(x1, y2, x2, y2, screen, colour);
  fillRectOn(x1, y1, x1, y2, screen, colour);
  fillRectOn(x2, y1, x2, y2, screen, colour);
  showPointer();
}

void drawKeysPage(const PlayKeys& keys, int chosen, const std::string& line, uint8_t lineColour) {
  hidePointer();
  drawPanel(4, 3, 316, 196);
  drawWell(9, 8, 311, 191, wellColour);
  clearButtons();
  for (int action = 0; action < playActionCount; ++action)
    button(keyButtonX(action), keyButtonY(action), 70, uint8_t(actionKey + action), keyCaption(keys, action));
  addButton(117, 180, 40, 'D', "Defaults", 7, 1);
  addButton(203, 180, 40, escapeKey, "Done", 7, 1);
  showPointer();
  sayOnKeysPage(line, lineColour);
  markChoice(chosen, titleColour);
}

// The next key pressed, as the keyboard gives it to play but before the
// player's bindings: false for Esc, a click or a closed window.
uint8_t capturedKey = 0;
void captureKey(uint8_t byte) {
  if (capturedKey == 0 && byte != platform::greyPrefix && !(byte & platform::releaseBit)) capturedKey = byte;
}

bool waitForNewKey(uint8_t& key) {
  flushKeys();
  capturedKey = 0;
  platform::setPlayKeyMap(nullptr);
  const platform::KeyboardHandler saved = platform::keyboardHandler();
  platform::setKeyboardHandler(captureKey);
  MouseReading mouse = readMouse();
  const bool heldAtStart = mouse.anyHeld();
  bool clicked = false;
  while (capturedKey == 0 && !platform::closeRequested() && !clicked) {
    platform::idle();
    mouse = readMouse();
    clicked = mouse.anyHeld() && !heldAtStart;
  }
  platform::setKeyboardHandler(saved);
  usePlayKeys(settingsInEffect().keys);
  flushKeys();
  key = capturedKey;
  return key != 0 && key != platform::scanEsc;
}

constexpr const char* keysHelp = "Click a key of play, or the arrows and Enter; Esc: back";

// Only the keys change here: the rest stays as it is in effect now (the
// host may have changed it meanwhile, Alt+Enter).
void keepKeys(const PlayKeys& keys) {
  PlayerSettings next = settingsInEffect();
  next.keys = keys;
  changePlayerSettings(next);
}

// Rebinds `action` by the next key; says what became of it.
void rebind(PlayKeys& keys, int action) {
  const std::string was = playKeyName(keys.key[action]);
  sayOnKeysPage(std::string("Press the new key for ") + playActionRow(action).caption + " (Esc: keep " + was + ")",
                titleColour);
  uint8_t key = 0;
  std::string line = keysHelp;
  uint8_t colour = textColour;
  if (waitForNewKey(key)) {
    int holder = -1;
    switch (bindPlayKey(keys, action, key, holder)) {
      case BindResult::bound: keepKeys(keys); break;
      case BindResult::reserved:
        line = playKeyName(key) + " is kept for the game: choose another";
        colour = warningColour;
        break;
      case BindResult::taken:
        line = playKeyName(key) + " is already " + playActionRow(holder).caption + "'s key";
        colour = warningColour;
        break;
    }
  }
  drawKeysPage(keys, action, line, colour);
}

int movedChoice(int chosen, uint8_t scan) {
  switch (scan) {
    case platform::scanKeypad8: return (chosen + playActionCount - 1) % playActionCount;
    case platform::scanKeypad2: return (chosen + 1) % playActionCount;
    case platform::scanKeypad4:
    case platform::scanKeypad6: {
      const int across = chosen < keysPerColumn ? chosen + keysPerColumn : chosen - keysPerColumn;
      return across < playActionCount ? across : chosen;
    }
    default: return chosen;
  }
}

void runKeysPage() {
  PlayKeys keys = settingsInEffect().keys;
  int chosen = 0;
  drawKeysPage(keys, chosen, keysHelp, textColour);
  for (;;) {
    const uint8_t key = waitInput();
    if (platform::closeRequested() || key == escapeKey) return;
    if (key >= actionKey && key < actionKey + playActionCount) {
      markChoice(chosen, wellColour);
      chosen = key - actionKey;
      markChoice(chosen, titleColour);
      rebind(keys, chosen);
    } else if (key == enterKey || key == ' ') {
      rebind(keys, chosen);
    } else if (key == 'D') {
      keys = defaultPlayKeys();
      keepKeys(keys);
      drawKeysPage(keys, chosen, "The keys are the game's own again", textColour);
    } else if (key == extendedKey) {
      markChoice(chosen, wellColour);
      chosen = movedChoice(chosen, lastExtendedScan);
      markChoice(chosen, titleColour);
    }
  }
}

}  // namespace

void showSettings() {
  copyFromScreen(0, 0, 319, 199);
  setMouseArea(0, 0, 319, 199);
  listenForToneTicks();
  drawHostPage(settingsInEffect());
  for (;;) {
    const uint8_t key = waitInput();
    if (platform::closeRequested() || key == escapeKey || key == enterKey) break;
    if (key == 'K') {
      runKeysPage();
      copyToScreen(0, 0, 319, 199);
      if (platform::closeRequested()) break;
      drawHostPage(settingsInEffect());
      continue;
    }
    PlayerSettings next = settingsInEffect();
    bool tone = false;
    if (!changeHostSetting(key, next, tone)) continue;
    changePlayerSettings(next);
    if (soundEnabled != uint8_t(next.host.soundOn)) toggleSound();
    drawHostPage(settingsInEffect());
    if (tone) testTone();
  }
  stopToneTicks();
  hidePointer();
  copyToScreen(0, 0, 319, 199);
}
