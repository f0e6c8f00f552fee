// The pieces the dialogs and the menu are built from: raised grey panels,
// sunken wells, push buttons with a highlighted hot-key letter, and the one
// call that turns a click or a key into a key code.
#pragma once
#include <cstdint>

#include "resources/text.h"

struct Button {
  int16_t x, y;  // centre
  bool active;
  bool pressed;
  Text label;  // at most 31 characters
  int16_t halfWidth;
  uint8_t hotKey;  // what a click on it yields; 0 none
  uint8_t scheme;  // colours, 1..7
  uint8_t font;
};

constexpr int buttonSlots = 32;
extern Button buttonTable[buttonSlots + 1];  // slots 1..32

// Screen forms draw on the visible screen; ToBuffer forms into the frame buffer.
void drawPanel(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void drawPanelToBuffer(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void drawWell(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t fill);
void drawWellToBuffer(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t fill);

void clearButtons();
void registerButton(int16_t x, int16_t y, int16_t halfWidth, uint8_t hotKey, const Text& label, uint8_t scheme,
                    uint8_t font);
uint8_t buttonColour(uint8_t scheme, int role);  // roles: 0 dark edge, 1 face, 2 light edge, 3 hot key
void drawButtonFace(int16_t x, int16_t y, int16_t halfWidth, uint8_t hotKey, const Text& label, uint8_t scheme,
                    uint8_t font);
void drawButtonFaceToBuffer(int16_t x, int16_t y, int16_t halfWidth, uint8_t hotKey, const Text& label, uint8_t scheme,
                            uint8_t font);
void drawButtonLabel(int16_t x, int16_t y, uint8_t hotKey, const Text& label, uint8_t scheme, uint8_t font);
void drawButtonLabelToBuffer(int16_t x, int16_t y, uint8_t hotKey, const Text& label, uint8_t scheme, uint8_t font);
void addButton(int16_t x, int16_t y, int16_t halfWidth, uint8_t hotKey, const Text& label, uint8_t scheme,
               uint8_t font);
void addButtonToBuffer(int16_t x, int16_t y, int16_t halfWidth, uint8_t hotKey, const Text& label, uint8_t scheme,
                       uint8_t font);
bool buttonHit(int16_t column, int16_t row, int slot);
void updateButtons(int16_t column, int16_t row, bool buttonHeld);

// The key code of the player's next action: a button's hot key for a click
// on it, 0 (255 with the right button) for a click elsewhere, 127 for an
// extended key, otherwise the character with a..z made upper case. A closed
// window gives Esc, and goes on giving it until the game takes the request.
constexpr uint8_t escapeKey = 27, extendedKey = 127;
uint8_t waitInput();
// The scan code of the extended key waitInput last gave as 127 (the arrows:
// the keypad's codes).
extern uint8_t lastExtendedScan;
