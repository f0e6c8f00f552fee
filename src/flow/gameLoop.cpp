/*
 * Runs one game. runGame sets up the palette, the keyboard handler, the sound timer and progress
 * tracking, then calls playFrame until quitRequested is nonzero, and takes them down afterwards.
 * Each frame steps the world, draws it and its notices, then carries out the single command the
 * keyboard handler left in pendingCommand and clears it. Dialogs and the pause swap the game's
 * handler out for the ordinary key queue and back. Esc, Q or a closed window raise the quit
 * question; a no clears quitRequested and play goes on.
 */
#include "flow/gameLoop.h"

#include "flow/keyboardHandler.h"
#include "flow/messageBoxes.h"
#include "flow/playNotices.h"
#include "flow/playProgress.h"
#include "flow/playerSettings.h"
#include "flow/settingsScreen.h"
#include "input/sound.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "render/frameBuffer.h"
#include "render/palettes.h"
#include "resources/formatting.h"
#include "resources/pacing.h"
#include "ui/fonts.h"
#include "ui/instructions.h"
#include "view/playfield.h"
#include "view/statusPanel.h"
#include "world/placement.h"
#include "world/worldSounds.h"
#include "world/worldState.h"
#include "world/worldStep.h"

bool leavingProgram = false;
FrameObserver frameObserver = nullptr;

namespace {

// Dialogs read the ordinary keyboard queue, so the game's handler steps aside.
template <typename Dialog>
void withoutHandler(Dialog dialog) {
  // The handler is out for the whole dialog. The flush after reinstalling drops whatever keys the
  // dialog left queued, so they do not reach play.
  removeKeyboard();
  dialog();
  installKeyboard();
  flushKeys();
}

void dropHeldItem() {
  // Zero or below means nothing is held: nothing is spawned, no sound plays and the panel is left
  // alone.
  if (player.heldItem <= 0) return;
  spawnItem(int16_t(tileOf(player.x)), int16_t(tileOf(player.y)), player.heldItem);
  player.heldItem = 0;
  startSound(dropSound);
  redrawStatusPanel();
}

void nextColour() {
  player.colourShift = uint8_t(player.colourShift + 8);
  // Steps by 8 and wraps once past 64: 56 becomes 64, 64 becomes 72 and so 0, so nine shifts are
  // used.
  if (player.colourShift > 64) player.colourShift = 0;
}

// Light outlined in dark, over the last frame; the next frame covers it.
void pause() {
  drawOutlinedText(118, 80, "PAUSED", 10, 0, 4, false);
  removeKeyboard();
  while (!platform::keyOrCloseWaiting()) platform::idle();
  flushKeys();
  installKeyboard();
}

void giveAll() {
  if (player.heldItem > 0) spawnItem(int16_t(tileOf(player.x)), int16_t(tileOf(player.y)), player.heldItem);
  player.heldItem = weaponKind;
  player.keys |= 0x7FF;
  player.light = 3;
  spawnItem(int16_t(tileOf(player.x)), int16_t(tileOf(player.y)), lureKind);
  redrawStatusPanel();
}

void debugCommand(int16_t command) {
  if (!debugMode) return;
  switch (command) {
    case debugLightCommand:
      // Cycles 0, 1, 2, 3, then wraps to -3 and climbs again.
      if (++player.light > 3) player.light = -3;
      return redrawStatusPanel();
    case debugGhostCommand: player.solid = !player.solid; return;
    case debugReviveCommand:
      player.dying = 0;
      player.deathFrame = 0;
      return redrawStatusPanel();
    case debugGiveAllCommand: return giveAll();
    default: return;
  }
}

void carryOut(int16_t command) {
  switch (command) {
    case loadGameCommand: withoutHandler(confirmLoad); return redrawStatusPanel();
    case saveGameCommand:
      // No saving while the hero is dying.
      if (player.dying) return;
      withoutHandler([] {
        if (confirmSave()) flashNotice("Saved");
      });
      return redrawStatusPanel();
    case nextColourKeyCommand:
    case nextColourCommand: return nextColour();
    case dropItemCommand: return dropHeldItem();
    case aboutCommand: return withoutHandler(showAbout);
    case toggleSoundCommand:
      toggleSound();
      rememberSoundSwitch(soundEnabled);
      return flashNotice(soundEnabled ? "Sound on" : "Sound off");
    case settingsCommand: return withoutHandler(showSettings);
    case instructionsCommand: withoutHandler(showInstructions); return redrawStatusPanel();
    case togglePacingCommand:
      framePacing = !framePacing;
      if (framePacing) flashNotice("Frames paced");  // unpaced says so while it lasts
      return;
    case pauseCommand: return pause();
    default: return debugCommand(command);
  }
}

// A close while the question is open means the player insists: the program
// ends at once.
void askToQuit(bool windowClosed) {
  removeKeyboard();
  flushKeys();
  const bool yes = askYesNo("QUIT back to the main menu? Are you sure?");
  // A close request during the question ends the program at once with status 0, whatever the
  // answer.
  if (platform::closeRequested()) platform::exitProgram(0);
  // A no clears the request so the loop goes on; a yes leaves quitRequested at 1, which ends
  // runGame's loop.
  if (!yes) quitRequested = 0;
  else if (windowClosed) leavingProgram = true;
  installKeyboard();
  flushKeys();
}

void playFrame() {
  stepWorld();
  keysSeenByFrame();
  drawFrame();
  drawNotices();
  // The command runs after drawing, so a dialog opens over the finished frame. Clearing it
  // afterwards makes each command run once.
  carryOut(pendingCommand);
  pendingCommand = 0;
  // With pacing on, the frame waits for the next clock tick; otherwise it only records the tick's
  // low byte.
  if (framePacing == 1) waitForNextTick();
  else lastTick = tickLowByte();
  if (platform::keyWaiting()) {
    const uint8_t key = platform::readKey();
    if (key == 27 || key == 'Q' || key == 'q') quitRequested = 1;
  }
  // A closed window asks what Esc asks: the game in progress is not lost.
  const bool windowClosed = platform::closeRequested();
  if (windowClosed) {
    platform::takeCloseRequest();
    quitRequested = 1;
  }
  if (quitRequested == 1) askToQuit(windowClosed);
  notePlayProgress();
  if (frameObserver) frameObserver();
}

}  // namespace

void runGame() {
  quitRequested = 0;
  workingPalette = defaultPalette;
  setPalette(workingPalette);
  pendingCommand = 0;
  framePacing = 1;
  installKeyboard();
  redrawStatusPanel();
  frameCounter = 0;
  clearNotices();
  installSoundTimer();
  startPlayProgress();
  do playFrame();
  while (quitRequested == 0);
  endPlayProgress();
  removeKeyboard();
  removeSoundTimer();
  flushKeys();
}
