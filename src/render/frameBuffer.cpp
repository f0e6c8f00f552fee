#include "render/frameBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/console.h"
#include "platform/display.h"
#include "platform/memory.h"

uint8_t* frameBuffer = nullptr;
uint8_t* screen = nullptr;
Palette workingPalette{};

namespace {

constexpr int width = 320;

constexpr int height = 200;

// The rows and columns of a rectangle laid out from (x1, y1), |x2 - x1| + 1
// wide and |y2 - y1| + 1 high. The game's callers stay on the picture; the
// cut to it only keeps a stray call from writing outside the surfaces.
struct Area {
  int left, right, top, bottom;
  bool empty() const { return left > right || top > bottom; }
};

Area laidOutFrom(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  const int w = std::abs(int(x2) - int(x1)) + 1, h = std::abs(int(y2) - int(y1)) + 1;
  return Area{std::max<int>(x1, 0), std::min(x1 + w - 1, width - 1), std::max<int>(y1, 0),
              std::min(y1 + h - 1, height - 1)};
}

// A row in 32-byte steps and the rest: short rows of a size the compiler
// knows would otherwise become string instructions that are slow to start.
inline void copyRow(uint8_t* to, const uint8_t* from, int count) {
  int c = 0;
  for (; c + 32 <= count; c += 32) std::memcpy(to + c, from + c, 32);
  std::memcpy(to + c, from + c, size_t(count - c));
}

void copyRows(const uint8_t* from, uint8_t* to, const Area& area) {
  if (area.empty()) return;
  for (int row = area.top; row <= area.bottom; ++row) {
    const int at = row * width + area.left;
    copyRow(to + at, from + at, area.right - area.left + 1);
  }
}

}  // namespace

void initFrameBuffer() {
  // The check asks for the picture's 64000 bytes; the block itself is 65535,
  // so a budget in between must fail the same way rather than go on without.
  if (platform::totalFreeMemory() < 64000 ||
      !(frameBuffer = static_cast<uint8_t*>(platform::allocateBlock(frameBufferSize)))) {
    platform::consoleWriteLine("Graphics-Daemon Error: Insufficient memory.");
    platform::exitProgram(1);
  }
  screen = platform::screenSurface();
}

void clearFrameBuffer() { std::memset(frameBuffer, 0, frameBufferSize); }

void setPalette(const Palette& palette) { platform::writePalette(palette.rgb); }

void blackOutPalette() {
  workingPalette = Palette{};
  setPalette(workingPalette);
}

void waitVerticalRetrace() { platform::waitVerticalRetrace(); }

void copyToScreen(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  copyRows(frameBuffer, screen, laidOutFrom(x1, y1, x2, y2));
}

// Whole four-byte groups: the left edge goes down and the right edge up to a
// group boundary, so an unaligned rectangle is still covered.
void copyToScreenFast(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  Area area = laidOutFrom(x1, y1, x2, y2);
  area.left &= ~3;
  area.right |= 3;
  copyRows(frameBuffer, screen, area);
}

void copyFromScreen(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  copyRows(screen, frameBuffer, laidOutFrom(x1, y1, x2, y2));
}

void fillRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
  auto clampX = [](int16_t x) { return std::clamp<int>(x, 0, 319); };
  auto clampY = [](int16_t y) { return std::clamp<int>(y, 0, 199); };
  const int left = std::min(clampX(x1), clampX(x2)), right = std::max(clampX(x1), clampX(x2));
  const int top = std::min(clampY(y1), clampY(y2)), bottom = std::max(clampY(y1), clampY(y2));
  for (int row = top; row <= bottom; ++row)
    std::memset(frameBuffer + row * width + left, colour, size_t(right - left + 1));
}

void frameRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
  fillRect(x1, y1, x1, y2, colour);
  fillRect(x1, y1, x2, y1, colour);
  fillRect(x1, y2, x2, y2, colour);
  fillRect(x2, y1, x2, y2, colour);
}

void fillRectOn(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t* surface, uint8_t colour) {
  const Area area = laidOutFrom(x1, y1, x2, y2);
  if (area.empty()) return;
  for (int row = area.top; row <= area.bottom; ++row)
    std::memset(surface + row * width + area.left, colour, size_t(area.right - area.left + 1));
}
