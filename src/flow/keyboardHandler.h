// The game's own keyboard handler during play: every key event steers the
// hero, posts a command for the game loop, or is handled on the spot, and
// its scan code is shown in the corner of the status panel.
#pragma once
#include <cstdint>

// The commands the handler posts in pendingCommand.
enum Command : int16_t {
  noCommand = 0,
  aboutCommand = 1,
  toggleSoundCommand = 2,
  nextColourCommand = 3,
  instructionsCommand = 4,
  togglePacingCommand = 5,
  pauseCommand = 6,
  debugLightCommand = 7,
  debugGhostCommand = 8,
  debugReviveCommand = 9,
  debugGiveAllCommand = 10,
  numLockCommand = 11,  // posted, never acted on
  dropItemCommand = -1,
  nextColourKeyCommand = -2,
  saveGameCommand = -3,
  loadGameCommand = -4,
  settingsCommand = -5,  // F11: the player's settings, a key of this port's own
};

extern uint8_t keyboardInstalled;

void installKeyboard();
void removeKeyboard();
void handleScanCode(uint8_t scanCode);
// The frame has taken its step: a steering key tapped before it is let go now.
void keysSeenByFrame();
