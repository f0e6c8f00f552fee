// The mouse for the menus and dialogs: the pointer shown and hidden without
// ever doing either twice, its position in screen pixels with the three
// buttons, and the pointer's thirteen shapes.
#pragma once
#include <cstdint>

struct MouseReading {
  int16_t column;  // 0..319
  int16_t row;     // 0..199
  bool left, right, middle;
  bool anyHeld() const { return left || right || middle; }
};

extern bool pointerHidden;

void initMouse();
void setMouseArea(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void showPointer();
void hidePointer();
MouseReading readMouse();
// 1..12 choose those shapes; any other number the standard arrow, 13.
void selectPointerShape(int16_t shape);
