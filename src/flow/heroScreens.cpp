/*
 * Supplies the two interruptions the world's rules call through worldScreens: a rescue dialog
 * drawn over a saved copy of the screen, and a victory that turns the palette before its message.
 * Both take the game's keyboard handler out while they read input and put it back at the end,
 * after flushing keys.
 */
#include "flow/heroScreens.h"

#include "flow/keyboardHandler.h"
#include "flow/messageBoxes.h"
#include "input/mouse.h"
#include "input/sound.h"
#include "platform/console.h"
#include "render/frameBuffer.h"
#include "render/palettes.h"
#include "resources/formatting.h"
#include "resources/pacing.h"
#include "ui/fonts.h"
#include "ui/panels.h"
#include "world/random.h"
#include "world/worldScreens.h"
#include "world/worldSounds.h"
#include "world/worldState.h"

void showRescueMessage() {
  // Saves the whole 320 x 200 screen and copies it back at the end, so the dialog leaves the
  // playfield as it was.
  copyFromScreen(0, 0, 319, 199);
  drawPanel(20, 50, 300, 125);
  drawWell(25, 55, 295, 120, 1);
  drawText(80, 57, "The shield saves you from death!", 11, 1);
  drawText(80, 66, "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~", 11, 1);
  drawText(30, 75, "Just as death was about to befall you, the shield's", 11, 1);
  drawText(30, 84, "magical energy saved your life. Suddenly you appear", 11, 1);
  drawText(30, 93, "in a familiar location and the shield vanishes!", 11, 1);
  setMouseArea(0, 0, 319, 199);
  clearButtons();
  static const char* const captions[5] = {"<sigh>", "Whatever", "Yah, OK", "OK, fine", "OK"};
  addButton(160, 112, 37, 13, captions[random(5)], 7, 1);
  showPointer();
  removeKeyboard();
  flushKeys();
  // Only Enter (13), Esc (27) or Space (32) closes the message; other input is read and ignored.
  for (uint8_t key = 0; key != 13 && key != 27 && key != 32;) key = waitInput();
  hidePointer();
  flushKeys();
  installKeyboard();
  copyToScreen(0, 0, 319, 199);
}

// The picture stands still while its colours turn through the palette, one
// entry a clock tick, 256 ticks in all; a key does not cut it short, a
// closed window does.
void victorySequence() {
  startSound(victorySound);
  removeKeyboard();
  for (int step = 0; step < 256 && !platform::closeRequested(); ++step) {
    for (int entry = 0; entry < 256; ++entry)
      for (int c = 0; c < 3; ++c)
        workingPalette.rgb[3 * entry + c] = defaultPalette.rgb[3 * ((step + entry) % 256) + c];
    setPalette(workingPalette);
    waitForNextTick();
  }
  // The default palette comes back before the message, whether all 256 steps ran or a close
  // stopped them early.
  workingPalette = defaultPalette;
  setPalette(workingPalette);
  startSound(victorySound);
  flushKeys();
  showVictoryMessage();
  flushKeys();
  installKeyboard();
}

void connectHeroScreens() {
  worldScreens.rescueMessage = showRescueMessage;
  worldScreens.victorySequence = victorySequence;
}
