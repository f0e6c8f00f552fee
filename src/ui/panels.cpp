/*
 * Draws the raised panels, sunken wells and push buttons of the dialogs, and keeps a table of up
 * to 32 live buttons that waitInput maps clicks onto. Each drawing routine is written once against
 * a Surface of three function pointers, bound either to the graphics library on the screen or to
 * the frame buffer's fills; the public screen and ToBuffer pairs only pick the Surface. A button
 * is drawn and then registered. updateButtons repaints it on screen only when its pressed state
 * flips, and waitInput drives that while it waits for a press and its release.
 */
#include "ui/panels.h"

#include <cstdlib>
#include <initializer_list>

#include "input/mouse.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "render/bgi.h"
#include "render/frameBuffer.h"
#include "resources/formatting.h"
#include "ui/fonts.h"

// Registration, hit tests and waitInput use only slots 1..buttonSlots; slot 0 is cleared but never
// otherwise touched.
Button buttonTable[buttonSlots + 1];

namespace {

// The two surfaces: the screen through the graphics library, the frame
// buffer through its fills. The pieces are drawn once, on either.
struct Surface {
  // In the frame buffer a line is drawn by fillRect as a one-pixel-wide rectangle. That works
  // because every line drawn through a Surface here is horizontal or vertical.
  void (*line)(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
  void (*fill)(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
  void (*text)(int16_t x, int16_t y, const Text& text, uint8_t colour, int16_t slot);
};

void screenLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
  // Write mode 0 is plain copy, so a line replaces the pixels under it rather than combining with
  // them.
  SetWriteMode(0);
  SetColor(colour);
  Line(x1, y1, x2, y2);
}

void screenFill(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
  // Fill style 1 is a solid fill in the graphics library's pattern numbering.
  SetFillStyle(1, colour);
  Bar(x1, y1, x2, y2);
}

const Surface onScreen{screenLine, screenFill, drawText};
const Surface inBuffer{fillRect, fillRect, drawTextToBuffer};

void outline(const Surface& s, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
  s.line(x1, y1, x1, y2, colour);
  s.line(x1, y1, x2, y1, colour);
  s.line(x1, y2, x2, y2, colour);
  s.line(x2, y1, x2, y2, colour);
}

void panel(const Surface& s, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  // The dark outline at full size, then a light one a pixel smaller, leaves dark right and bottom
  // edges and light left and top ones; the inside is filled in colour 7.
  outline(s, x1, y1, x2, y2, 8);
  outline(s, x1, y1, int16_t(x2 - 1), int16_t(y2 - 1), 15);
  s.fill(int16_t(x1 + 1), int16_t(y1 + 1), int16_t(x2 - 1), int16_t(y2 - 1), 7);
}

void well(const Surface& s, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t fill) {
  // The edge lines lie one pixel outside the given rectangle, dark above and left and light below
  // and right, so the filled area looks sunk.
  s.line(int16_t(x1 - 1), int16_t(y1 - 1), int16_t(x1 - 1), y2, 8);
  s.line(int16_t(x1 - 1), int16_t(y1 - 1), x2, int16_t(y1 - 1), 8);
  s.line(int16_t(x2 + 1), y1, int16_t(x2 + 1), int16_t(y2 + 1), 15);
  s.line(x1, int16_t(y2 + 1), int16_t(x2 + 1), int16_t(y2 + 1), 15);
  s.fill(x1, y1, x2, y2, fill);
}

// The character cell of a font slot; an empty slot counts as 0 x 0.
struct Cell {
  int16_t width, height;
};

Cell cellOf(uint8_t slot) {
  if (slot < 1 || slot > fontSlotCount || !fontSlots[slot]) return Cell{0, 0};
  return Cell{fontWidth(*fontSlots[slot]), fontHeight(*fontSlots[slot])};
}

struct Edges {
  int16_t left, top, right, bottom;
};

Edges edgesOf(int16_t x, int16_t y, int16_t halfWidth, uint8_t font) {
  const int16_t h = cellOf(font).height;
  // With a font 8 high, top = y - 5 and bottom = y + 6, so a button is 12 rows tall.
  const int16_t top = int16_t(y - (h + 3) / 2);
  return Edges{int16_t(x - halfWidth), top, int16_t(x + halfWidth), int16_t(top + h + 3)};
}

// Where the hot key stands in the caption (from 0): first as a capital, then
// as a small letter; -1 when it is not there.
int hotKeyPosition(const Text& label, uint8_t hotKey) {
  // The capital is searched through the whole caption before the small letter, so "quiQ" with hot
  // key 'q' marks index 3.
  const uint8_t upper = hotKey >= 'a' && hotKey <= 'z' ? uint8_t(hotKey - 'a' + 'A') : hotKey;
  const uint8_t lower = uint8_t(lowerCase(char(hotKey)));
  for (uint8_t wanted : {upper, lower})
    for (int i = 0; i < label.length; ++i)
      if (label[i] == wanted) return i;
  return -1;
}

void label(const Surface& s, int16_t x, int16_t y, uint8_t hotKey, const Text& caption, uint8_t scheme, uint8_t font) {
  const Cell cell = cellOf(font);
  // The caption is centred on x: 4 characters 8 wide at x = 100 start at 84.
  const int16_t left = int16_t(x - caption.length * cell.width / 2);
  const int16_t top = int16_t(y - (cell.height - 1) / 2);
  s.text(left, top, caption, 0, font);
  const int at = hotKey == 0 ? -1 : hotKeyPosition(caption, hotKey);
  // The whole caption is painted in colour 0 first; then only the one hot-key letter is painted
  // over in role 3 of the scheme.
  if (at >= 0) s.text(int16_t(left + at * cell.width), top, Text(caption.chars + at, 1), buttonColour(scheme, 3), font);
}

// Raised: dark edges right and bottom, light ones left and top.
void raisedFace(const Surface& s, const Edges& e, uint8_t scheme) {
  s.fill(e.left, e.top, e.right, e.bottom, buttonColour(scheme, 1));
  s.line(e.right, int16_t(e.top + 1), e.right, e.bottom, buttonColour(scheme, 0));
  s.line(int16_t(e.left + 1), e.bottom, e.right, e.bottom, buttonColour(scheme, 0));
  s.line(e.left, e.top, e.left, int16_t(e.bottom - 1), buttonColour(scheme, 2));
  s.line(e.left, e.top, int16_t(e.right - 1), e.top, buttonColour(scheme, 2));
}

// Pressed: the dark edge moves to the left and top, the caption down and right.
void pressedFace(const Edges& e, uint8_t scheme) {
  // A pressed face is drawn only on the screen, since only redraw uses it.
  screenFill(e.left, e.top, e.right, e.bottom, buttonColour(scheme, 1));
  screenLine(e.left, e.top, e.left, e.bottom, buttonColour(scheme, 0));
  screenLine(e.left, e.top, e.right, e.top, buttonColour(scheme, 0));
  screenLine(int16_t(e.left + 1), int16_t(e.top + 1), int16_t(e.left + 1), e.bottom, buttonColour(scheme, 2));
  screenLine(int16_t(e.left + 1), int16_t(e.top + 1), e.right, int16_t(e.top + 1), buttonColour(scheme, 2));
}

void face(const Surface& s, int16_t x, int16_t y, int16_t halfWidth, uint8_t hotKey, const Text& caption,
          uint8_t scheme, uint8_t font) {
  raisedFace(s, edgesOf(x, y, halfWidth, font), scheme);
  label(s, x, y, hotKey, caption, scheme, font);
}

void redraw(const Button& b) {
  const Edges e = edgesOf(b.x, b.y, b.halfWidth, b.font);
  if (b.pressed) {
    pressedFace(e, b.scheme);
    // Shifting the caption by one pixel right and down makes the button look pushed in.
    label(onScreen, int16_t(b.x + 1), int16_t(b.y + 1), b.hotKey, b.label, b.scheme, b.font);
  } else {
    face(onScreen, b.x, b.y, b.halfWidth, b.hotKey, b.label, b.scheme, b.font);
  }
}

}  // namespace

void drawPanel(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  panel(onScreen, x1, y1, x2, y2);
  // This is the screen form only: it paints grey the bottom-left corner pixel that both outlines
  // left dark.
  if (x1 >= 0 && x1 < platform::screenWidth && y2 >= 0 && y2 < platform::screenHeight)
    platform::screenSurface()[y2 * platform::screenWidth + x1] = 7;
}

void drawPanelToBuffer(int16_t x1, int16_t y1, int16_t x2, int16_t y2) { panel(inBuffer, x1, y1, x2, y2); }

void drawWell(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t fill) { well(onScreen, x1, y1, x2, y2, fill); }

void drawWellToBuffer(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t fill) {
  well(inBuffer, x1, y1, x2, y2, fill);
}

void clearButtons() {
  for (Button& b : buttonTable) {
    // `pressed` is left as it was; registerButton resets it when the slot is reused.
    b.active = false;
    b.hotKey = 0;
  }
}

void registerButton(int16_t x, int16_t y, int16_t halfWidth, uint8_t hotKey, const Text& label, uint8_t scheme,
                    uint8_t font) {
  // The first free slot is taken. With all 32 active the button is not registered, although
  // addButton has already drawn it.
  for (int slot = 1; slot <= buttonSlots; ++slot) {
    Button& b = buttonTable[slot];
    if (b.active) continue;
    // Captions longer than 31 characters are cut to 31.
    b = Button{x,         y,      true,   false, Text(label.chars, label.length < 31 ? label.length : 31),
               halfWidth, hotKey, scheme, font};
    return;
  }
}

uint8_t buttonColour(uint8_t scheme, int role) {
  static constexpr uint8_t colours[8][4] = {
      {8, 7, 15, 15},  {1, 9, 3, 15},   {2, 10, 14, 7}, {3, 11, 15, 7},
      {4, 12, 14, 15}, {5, 13, 15, 15}, {6, 14, 15, 7}, {8, 7, 15, 4},
  };
  // An unknown role gives 15, and schemes 0 and 8..255 fall back to row 0.
  if (role < 0 || role > 3) return 15;
  return colours[scheme >= 1 && scheme <= 7 ? scheme : 0][role];
}

void drawButtonFace(int16_t x, int16_t y, int16_t halfWidth, uint8_t hotKey, const Text& label, uint8_t scheme,
                    uint8_t font) {
  face(onScreen, x, y, halfWidth, hotKey, label, scheme, font);
}

void drawButtonFaceToBuffer(int16_t x, int16_t y, int16_t halfWidth, uint8_t hotKey, const Text& label, uint8_t scheme,
                            uint8_t font) {
  face(inBuffer, x, y, halfWidth, hotKey, label, scheme, font);
}

void drawButtonLabel(int16_t x, int16_t y, uint8_t hotKey, const Text& caption, uint8_t scheme, uint8_t font) {
  label(onScreen, x, y, hotKey, caption, scheme, font);
}

void drawButtonLabelToBuffer(int16_t x, int16_t y, uint8_t hotKey, const Text& caption, uint8_t scheme, uint8_t font) {
  label(inBuffer, x, y, hotKey, caption, scheme, font);
}

void addButton(int16_t x, int16_t y, int16_t halfWidth, uint8_t hotKey, const Text& label, uint8_t scheme,
               uint8_t font) {
  drawButtonFace(x, y, halfWidth, hotKey, label, scheme, font);
  registerButton(x, y, halfWidth, hotKey, label, scheme, font);
}

void addButtonToBuffer(int16_t x, int16_t y, int16_t halfWidth, uint8_t hotKey, const Text& label, uint8_t scheme,
                       uint8_t font) {
  drawButtonFaceToBuffer(x, y, halfWidth, hotKey, label, scheme, font);
  registerButton(x, y, halfWidth, hotKey, label, scheme, font);
}

bool buttonHit(int16_t column, int16_t row, int slot) {
  if (slot < 1 || slot > buttonSlots) return false;
  const Button& b = buttonTable[slot];
  // With a font 8 high the hit rows are y - 5..y + 5 and the columns x - halfWidth..x + halfWidth.
  return std::abs(column - b.x) <= b.halfWidth && std::abs(row - b.y) <= (cellOf(b.font).height + 3) / 2;
}

void updateButtons(int16_t column, int16_t row, bool buttonHeld) {
  for (int slot = 1; slot <= buttonSlots; ++slot) {
    Button& b = buttonTable[slot];
    if (!b.active) continue;
    // Only a button whose state differs is repainted, so a pointer that keeps still causes no
    // drawing.
    const bool wanted = buttonHeld && buttonHit(column, row, slot);
    if (wanted == b.pressed) continue;
    // The pointer is hidden while the face is repainted beneath it, then shown again.
    hidePointer();
    b.pressed = wanted;
    redraw(b);
    showPointer();
  }
}

// Set only by waitInput, when it returns extendedKey.
uint8_t lastExtendedScan = 0;

uint8_t waitInput() {
  // Keys pressed before the call are discarded, so only a new key counts.
  flushKeys();
  uint8_t key = 0;
  MouseReading mouse = readMouse();
  // A button still held from the last click must be released first, or that click would count
  // twice.
  while (mouse.anyHeld() && !platform::keyOrCloseWaiting()) {  // wait for the last click's release
    platform::idle();
    mouse = readMouse();
  }
  do {
    mouse = readMouse();
    waitVerticalRetrace();
    // While waiting for a press, any button left pressed is drawn raised; the waits are paced by
    // the vertical retrace.
    updateButtons(mouse.column, mouse.row, false);
  } while (!mouse.anyHeld() && !platform::keyOrCloseWaiting());
  if (platform::closeRequested()) return escapeKey;  // as Esc does, at once
  // A right press is marked as 255 now, because the buttons are read again only after release.
  if (mouse.right) key = 255;
  do {
    mouse = readMouse();
    updateButtons(mouse.column, mouse.row, true);
    // Sleeps only when the loop will run again, so release is noticed at once.
    if (mouse.anyHeld() && !platform::keyOrCloseWaiting()) platform::idle();
  } while (mouse.anyHeld() && !platform::keyOrCloseWaiting());
  if (platform::closeRequested()) {
    // Pressed buttons are raised again before Esc is returned for the close.
    updateButtons(mouse.column, mouse.row, false);
    return escapeKey;
  }

  if (platform::keyWaiting()) {
    const uint8_t c = platform::readKey();
    // A zero byte marks an extended key whose scan code follows in the queue.
    if (c == 0) {
      lastExtendedScan = platform::readKey();
      key = extendedKey;
    } else {
      key = c >= 'a' && c <= 'z' ? uint8_t(c - 'a' + 'A') : c;
    }
  } else if (key != 255) {
    key = 0;
  }
  // A key typed during the click takes precedence. Without one, the search does not stop at a
  // match, so when buttons overlap the highest matching slot's hot key wins.
  if (key == 0 || key == 255)
    for (int slot = 1; slot <= buttonSlots; ++slot)
      if (buttonTable[slot].active && buttonTable[slot].hotKey != 0 && buttonHit(mouse.column, mouse.row, slot))
        key = buttonTable[slot].hotKey;
  return key;
}
