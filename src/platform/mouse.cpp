#include "platform/mouse.h"

#include <algorithm>

#include "platform/display.h"
#include "platform/host.h"
#include "platform/recording.h"

namespace platform {

namespace {

// The driver's standard arrow, as it stands after a reset.
constexpr PointerImage standardArrow{{0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F, 0x003F, 0x001F,
                                      0x01FF, 0x10FF, 0x30FF, 0xF87F, 0xF87F, 0xFC3F},
                                     {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00, 0x7F80, 0x7C00,
                                      0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000},
                                     0,
                                     0};

struct Driver {
  int visibility;  // the driver's counter: the pointer shows at 0
  int x, y;        // driver units
  uint16_t buttons;
  uint16_t pressedSinceRead;  // presses the game has not seen yet
  int minX, maxX, minY, maxY;
  PointerImage pointer;
};
Driver driver{-1, 320, 100, 0, 0, 0, 639, 0, 199, standardArrow};

void keepInRanges() {
  driver.x = std::clamp(driver.x, driver.minX, driver.maxX);
  driver.y = std::clamp(driver.y, driver.minY, driver.maxY);
}

}  // namespace

void resetMouse() { driver = Driver{-1, 320, 100, driver.buttons, 0, 0, 639, 0, 199, standardArrow}; }

void showMousePointer() {
  if (driver.visibility < 0) ++driver.visibility;
}

void hideMousePointer() { --driver.visibility; }

bool mousePointerVisible() { return driver.visibility == 0; }

// A button pressed since the last read counts as held for this read, as the
// driver's press counters kept every click: a tap that goes down and up
// between two reads is never lost.
MouseState readMouseState() {
  pump();
  const uint16_t buttons = driver.buttons | driver.pressedSinceRead;
  driver.pressedSinceRead = 0;
  return MouseState{uint16_t(driver.x), uint16_t(driver.y), buttons};
}

// A range given upside down is taken the right way round, as the driver does.
void setMouseHorizontalRange(int16_t minimum, int16_t maximum) {
  driver.minX = std::min(minimum, maximum);
  driver.maxX = std::max(minimum, maximum);
  keepInRanges();
}

void setMouseVerticalRange(int16_t minimum, int16_t maximum) {
  driver.minY = std::min(minimum, maximum);
  driver.maxY = std::max(minimum, maximum);
  keepInRanges();
}

void setMousePointer(const PointerImage& image) { driver.pointer = image; }
const PointerImage& mousePointer() { return driver.pointer; }

void feedMouse(int pixelX, int pixelY, uint16_t buttons) {
  if (isRecording()) recordMouse(pixelX, pixelY, buttons);
  // Far outside the picture is as good as its edge, and doubling it cannot overflow.
  driver.x = std::clamp(pixelX, -screenWidth, 2 * screenWidth) * 2;
  driver.y = std::clamp(pixelY, -screenHeight, 2 * screenHeight);
  driver.pressedSinceRead |= uint16_t(buttons & 7 & ~driver.buttons);
  driver.buttons = buttons & 7;
  keepInRanges();
}

void drawPointerOver(uint8_t* picture) {
  if (!mousePointerVisible()) return;
  const PointerImage& p = driver.pointer;
  const int left = driver.x / 2 - p.hotX;
  const int top = driver.y - p.hotY;
  for (int row = 0; row < 16; ++row) {
    const int y = top + row;
    if (y < 0 || y >= screenHeight) continue;
    for (int column = 0; column < 16; ++column) {
      const int x = left + column;
      if (x < 0 || x >= screenWidth) continue;
      const uint16_t bit = uint16_t(0x8000 >> column);
      const bool keep = p.screenMask[row] & bit;
      const bool flip = p.pointerMask[row] & bit;
      uint8_t& pixel = picture[y * screenWidth + x];
      if (!keep) pixel = flip ? 15 : 0;
      else if (flip) pixel ^= 15;
    }
  }
}

}  // namespace platform
