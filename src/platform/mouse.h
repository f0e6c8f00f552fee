// The mouse driver: position in driver units (horizontal 0..638 in half
// pixels, vertical 0..199), buttons (bit 0 left, 1 right, 2 middle), ranges,
// and a 16 x 16 pointer drawn over the picture, never into the screen memory.
#pragma once
#include <cstdint>

namespace platform {

struct MouseState {
  uint16_t x;  // half pixels
  uint16_t y;  // rows
  uint16_t buttons;
};

struct PointerImage {
  uint16_t screenMask[16];  // bit 15 is the leftmost pixel
  uint16_t pointerMask[16];
  int16_t hotX;
  int16_t hotY;
};

void resetMouse();  // hidden, centred, full ranges, the standard arrow
void showMousePointer();
void hideMousePointer();
bool mousePointerVisible();
MouseState readMouseState();
void setMouseHorizontalRange(int16_t minimum, int16_t maximum);
void setMouseVerticalRange(int16_t minimum, int16_t maximum);
void setMousePointer(const PointerImage& image);
const PointerImage& mousePointer();

// Where the backends feed the host's mouse in: a position in screen pixels
// (kept inside the ranges) and the button word.
void feedMouse(int pixelX, int pixelY, uint16_t buttons);

// Draws the pointer, if shown, into a copy of the screen: white is index 15,
// black index 0, inverted pixels are the index XOR 15.
void drawPointerOver(uint8_t* picture);

}  // namespace platform
