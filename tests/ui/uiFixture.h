// The toolkit on the headless platform: graphics mode set, a frame buffer,
// the mouse started, and test fonts in slots 1 and 2: cells 5 x 7 whose
// glyphs are solid 5 x 7 blocks, except the blank (code 32), which is empty.
#pragma once
#include <cstring>

#include "input/mouse.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "render/frameBuffer.h"
#include "render/graphicsSetup.h"
#include "support/drawingTest.h"
#include "ui/fonts.h"
#include "ui/panels.h"

class UiTest : public DrawingTest {
 public:
  static uint8_t at(const uint8_t* surface, int x, int y) { return surface[y * 320 + x]; }
  static int count(const uint8_t* surface, uint8_t colour, int x1 = 0, int y1 = 0, int x2 = 319, int y2 = 199) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) n += surface[y * 320 + x] == colour;
    return n;
  }

 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    initGraphicsSetup();
    setUpGraphics();
    for (int slot = 1; slot <= 2; ++slot) {
      Font& font = fonts_[slot];
      std::memset(font.bytes, 0, sizeof font.bytes);
      font.bytes[0] = 5;
      font.bytes[2] = 7;
      for (int c = 0; c < 256; ++c)
        if (c != ' ') std::memset(font.bytes + 16 + 16 * c, 0xF8, 7);
      fontSlots[slot] = &font;
    }
    fontCount = 2;
    initMouse();
    hidePointer();
    clearButtons();
  }

 private:
  Font fonts_[3];
};
