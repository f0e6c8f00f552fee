/*
 * Draws the title screen and runs its loop. Each accepted key starts a game, restores one, shows
 * the instructions, About or the settings, or else quits. drawMainMenu paints the whole screen
 * from nothing, so the instructions, About and a finished game are each followed by a redraw. play
 * always builds a new world first, so a restore that fails leaves a fresh game behind its notice.
 */
#include "flow/mainMenu.h"

#include <initializer_list>

#include "flow/gameLoop.h"
#include "flow/messageBoxes.h"
#include "flow/playerSettings.h"
#include "flow/settingsScreen.h"
#include "input/mouse.h"
#include "platform/console.h"
#include "render/frameBuffer.h"
#include "render/images.h"
#include "render/palettes.h"
#include "resources/fatalError.h"
#include "ui/fonts.h"
#include "ui/instructions.h"
#include "ui/panels.h"
#include "world/placement.h"
#include "world/random.h"
#include "world/savedGame.h"
#include "world/worldState.h"

namespace {

// One dark dragon a row, facing either way, in any of nine colours; later
// rows overlap earlier ones.
void drawDragonField() {
  // There are 259 rows, each with one dragon at x from -63 to 322. The slot is 0 to 3 or 7 to 10;
  // 2 becomes 1 and 9 becomes 8, which leaves slots 0, 1, 3, 7, 8 and 10. The shift runs from -16
  // to 48 in steps of 8, and -16 becomes 240 as a uint8_t.
  for (int y = -60; y <= 198; ++y) {
    int slot = random(4) + 7 * random(2);
    if (slot == 2) slot = 1;
    if (slot == 9) slot = 8;
    const int x = random(386) - 63;
    const uint8_t shift = uint8_t(random(9) * 8 - 16);
    drawSprite(int16_t(x), int16_t(y), imageAt(ImageTable::dragon, slot), shift, 1);
  }
}

// Light letters with a dark outline, centred for the font's cell width.
void outlinedText(const Text& text, int16_t y, int16_t cellWidth, int16_t slot) {
  // Example: "Vellmor" has 7 letters at cell width 9, so it starts at 160 - 63/2 = 129.
  drawOutlinedText(int16_t(160 - cellWidth * text.length / 2), y, text, 10, 0, slot, true);
}

struct MenuButton {
  const char* caption;
  int16_t x, y, halfWidth;
  uint8_t hotKey;
};

constexpr MenuButton menuButtons[5] = {
    {"Start Game", 160, 70, 63, 'S'}, {"Restore Game", 160, 100, 63, 'R'}, {"Instructions", 160, 130, 63, 'I'},
    {"Quit", 192, 160, 31, 'Q'},      {"About", 128, 160, 31, 'A'},
};

// Letters become capitals first. Any key outside the list is ignored; the list holds Esc (27),
// Space and the six letters. The result is 0 only when quitRequested has become 1.
uint8_t waitForChoice() {
  for (;;) {
    uint8_t key = waitInput();
    if (key >= 'a' && key <= 'z') key = uint8_t(key - 'a' + 'A');
    for (uint8_t choice : {uint8_t(27), uint8_t(' '), uint8_t('A'), uint8_t('I'), uint8_t('O'), uint8_t('Q'),
                           uint8_t('R'), uint8_t('S')})
      if (key == choice) return key;
    if (quitRequested == 1) return 0;
  }
}

// A restore that fails returns at once, leaving its notice's screen restored under the menu.
void play(bool restore) {
  newGame();
  if (restore) {
    const RestoreResult result = restoreGame();
    if (result == RestoreResult::missing) return showNotice("There is no saved game to load.");
    if (result == RestoreResult::unreadable) return showNotice("The saved game could not be read.");
    if (result == RestoreResult::incomplete) return showNotice("The saved game is incomplete.");
  }
  keepSettingsNow();
  runGame();
  // A quit asked for during play ends only the game, so the menu loop below goes on unless
  // leavingProgram is set.
  quitRequested = 0;
  if (!leavingProgram) drawMainMenu();
}

}  // namespace

void drawMainMenu() {
  setMouseArea(0, 0, 319, 199);
  makeMenuPalette();
  drawPanel(105, 70, 215, 100);
  drawWell(110, 75, 210, 95, 1);
  drawText(115, 81, "One moment, please", 15, 1);
  fillRect(0, 0, 319, 199, 0);
  drawDragonField();
  clearButtons();
  outlinedText("Vellmor", 20, 9, 4);
  outlinedText(versionText, 40, 5, 2);
  for (const MenuButton& b : menuButtons) addButtonToBuffer(b.x, b.y, b.halfWidth, b.hotKey, b.caption, 7, 4);
  outlinedText("O: settings", 186, 5, 2);
  copyToScreen(0, 0, 319, 199);
}

void mainMenu() {
  // Each visit to the menu starts with no leave pending and a new world.
  leavingProgram = false;
  spawnLoose = 0;
  newGame();
  drawMainMenu();
  for (;;) {
    quitRequested = 0;
    keepSettingsNow();  // a window dragged to a new size is kept here, once the drag is over
    showPointer();
    const uint8_t key = waitForChoice();
    hidePointer();
    switch (key) {
      case 'S': play(false); break;
      case 'R': play(true); break;
      case 'I':
        showInstructions();
        drawMainMenu();
        break;
      case 'A':
        showAbout();
        drawMainMenu();
        break;
      case 'O': showSettings(); break;
      default: quitRequested = 1; break;  // Esc, Space, Q, a closed window
    }
    // The menu is left for a quit key, a closed window or a game that asked to leave the program.
    if (quitRequested != 0 || leavingProgram) {
      platform::takeCloseRequest();  // the credits roll; a second close ends them
      return;
    }
  }
}
