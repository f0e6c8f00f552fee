/*
 * Each modal box follows one path. openBox copies the whole screen away and draws a panel with a
 * well. The box then draws its lines and buttons, waitForOneOf blocks until an accepted key or a
 * close request, and closeBox copies the saved screen back. About and the victory share one
 * five-line layout, and every yes/no question shares another. The save and load confirmations then
 * run the save or restore themselves and report a failure through showNotice.
 */
#include "flow/messageBoxes.h"

#include <initializer_list>

#include "input/mouse.h"
#include "platform/console.h"
#include "render/frameBuffer.h"
#include "render/images.h"
#include "resources/fatalError.h"
#include "ui/fonts.h"
#include "ui/panels.h"
#include "world/random.h"
#include "world/savedGame.h"

namespace {

constexpr uint8_t enterKey = 13, spaceKey = 32;

struct Line {
  int16_t x, y;
  const char* text;
};

// Every box saves the screen, draws, waits for an accepted key, and puts
// the screen back.
void openBox(int16_t panelTop, int16_t panelBottom, uint8_t wellColour) {
  // Only one copy of the screen is held. confirmSave therefore closes its question before its
  // failure notice opens, and each notice copies the screen as the question left it.
  copyFromScreen(0, 0, 319, 199);
  drawPanel(20, panelTop, 300, panelBottom);
  drawWell(25, int16_t(panelTop + 5), 295, int16_t(panelBottom - 5), wellColour);
}

// A closed window answers no key: a question is answered no, anything else
// is closed, and the request is left for the game loop.
uint8_t waitForOneOf(std::initializer_list<uint8_t> accepted) {
  // The pointer shown here is hidden again in closeBox.
  showPointer();
  for (;;) {
    const uint8_t key = waitInput();
    // The close request is tested before the key, so a closed window returns 0, and askInBox reads
    // 0 as no.
    if (platform::closeRequested()) return 0;
    for (uint8_t wanted : accepted)
      if (key == wanted) return key;
  }
}

void closeBox() {
  hidePointer();
  copyToScreen(0, 0, 319, 199);
}

// About and the victory: a portrait, five lines, the title banner, one button.
void showStoryBox(int16_t pictureX, int pictureSlot, const Line (&lines)[5]) {
  openBox(50, 125, 1);
  putImageOnScreen(pictureX, 57, imageAt(ImageTable::portraits, pictureSlot));
  for (const Line& line : lines) drawText(line.x, line.y, line.text, 11, 1);
  drawText(105, 107, titleLine, 10, 2);
  drawText(105, 113, rightsNotice, 10, 2);
  setMouseArea(0, 0, 319, 199);
  clearButtons();
  // The button posts Enter, and Esc or Space close the box just as well.
  addButton(64, 112, 37, enterKey, "Thanks Dovel!", 7, 1);
  waitForOneOf({enterKey, escapeKey, spaceKey});
  closeBox();
}

// The three questions: Y or N, in either case (waitInput makes them capitals).
bool askInBox(uint8_t wellColour, const Line (&lines)[2], int16_t buttonsY) {
  openBox(70, 115, wellColour);
  drawText(lines[0].x, lines[0].y, lines[0].text, 14, 1);
  if (lines[1].text) drawText(lines[1].x, lines[1].y, lines[1].text, 15, 1);
  clearButtons();
  addButton(115, buttonsY, 40, 'Y', "Yeah, OK", 7, 1);
  addButton(205, buttonsY, 40, 'N', "Hell NO!", 7, 1);
  const bool yes = waitForOneOf({'Y', 'N'}) == 'Y';
  closeBox();
  return yes;
}

}  // namespace

void showAbout() {
  static const Line lines[5] = {
      {101, 57, "Thanx for taking the time to check out"},  {101, 66, "this silly little retro/nostalgia game"},
      {101, 75, "that I put together in only a few days!"}, {101, 84, "Don't worry, the game is free. Go play"},
      {101, 93, "it and remember how games used to be!"},
  };
  // The portrait is slot 0 or 2, chosen at random.
  showStoryBox(25, 2 * random(2), lines);
}

void showVictoryMessage() {
  static const Line lines[5] = {
      {125, 57, "Congratulations! You have won!"},       {125, 66, "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~        "},
      {105, 75, "Those dragons, fires, and nasty dead"}, {105, 84, "things couldn't stop you, and now the"},
      {105, 93, "chalice is back where it belongs."},
  };
  showStoryBox(27, 0, lines);
}

bool confirmSave() {
  static const Line lines[2] = {{75, 77, " --==>  SAVE? Are you sure?  <==--"},
                                {40, 86, "Saving will overwrite any previously saved game."}};
  if (!askInBox(4, lines, 103)) return false;
  // A refused question returns false without saving. A save that fails shows a notice and also
  // returns false.
  if (saveGame()) return true;
  showNotice("The game could not be saved!");
  return false;
}

void confirmLoad() {
  static const Line lines[2] = {{75, 77, " <==--  LOAD? Are you sure?  --==>"},
                                {30, 86, "Loading will overwrite the current game in progress."}};
  if (!askInBox(2, lines, 103)) return;
  // Each restore result other than restored has its own notice.
  switch (restoreGame()) {
    case RestoreResult::restored: return;
    case RestoreResult::missing: return showNotice("There is no saved game to load.");
    case RestoreResult::unreadable: return showNotice("The saved game could not be read.");
    case RestoreResult::incomplete: return showNotice("The saved game is incomplete.");
  }
}

bool askYesNo(const Text& message) {
  // The text is centred at 5 pixels a letter. Example: 20 letters start at 160 - 50 = 110. The
  // second line has no text, so only one line is drawn.
  const Line lines[2] = {{int16_t(160 - 5 * message.length / 2), 80, message.c_str()}, {0, 0, nullptr}};
  return askInBox(1, lines, 100);
}

// A failure the player should know of, closed by Enter, Esc or Space.
void showNotice(const Text& message) {
  openBox(70, 115, 4);
  // The notice is centred the same way as askYesNo, at 5 pixels a letter.
  drawText(int16_t(160 - 5 * message.length / 2), 80, message, 14, 1);
  clearButtons();
  addButton(160, 100, 30, enterKey, "OK", 7, 1);
  waitForOneOf({enterKey, escapeKey, spaceKey});
  closeBox();
}
