#include "ui/scroller.h"

#include <algorithm>
#include <cstring>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/memory.h"
#include "render/frameBuffer.h"

ScrollerBuffer* scrollerBuffer = nullptr;

namespace {

constexpr int width = 320;
constexpr int bandTop = 184;  // the rows drawn from the text; above, the picture moves up
constexpr uint32_t maxMove = 10;
constexpr uint8_t blankCode = 32;

uint16_t littleEndian16(const uint8_t* b) { return uint16_t(b[0] | b[1] << 8); }

void storeLittleEndian16(uint8_t* b, uint16_t value) {
  b[0] = uint8_t(value);
  b[1] = uint8_t(value >> 8);
}

uint32_t timeBase(int16_t divisor) {
  const uint32_t ticks = platform::tickCount();
  return divisor > 0 ? ticks / uint32_t(divisor) : ticks;
}

// The character at a text row and column. The block holds 511 rows but the
// band's rows run to 1023: the rows past the block read as blanks.
uint8_t characterAt(int row, int column) {
  return row < scrollerTextRows ? scrollerBuffer->text[row][column] : blankCode;
}

// One screen row from text pixel row p: 40 opaque glyph rows of 8 pixels.
void drawTextPixelRow(uint32_t p, uint8_t* to) {
  const int row = int(p / scrollerGlyphHeight % 1024), glyphRow = int(p % scrollerGlyphHeight);
  for (int k = 0; k < scrollerShownColumns; ++k)
    std::memcpy(to + k * scrollerGlyphWidth, scrollerBuffer->font[characterAt(row, k)][glyphRow], scrollerGlyphWidth);
}

// The picture moves up by `moved` rows and the bottom band shows text pixel
// rows pos to pos + 15.
void scrollFrame(uint32_t moved, uint16_t pos) {
  std::memmove(frameBuffer, frameBuffer + moved * width, size_t(bandTop) * width);
  for (int r = 0; r < 200 - bandTop; ++r)
    drawTextPixelRow(uint32_t(pos) + uint32_t(r), frameBuffer + (bandTop + r) * width);
}

}  // namespace

void reserveScroller() {
  if (platform::totalFreeMemory() >= sizeof(ScrollerBuffer)) allocateScroller();
  if (!scrollerBuffer) {
    platform::consoleWriteLine("Scroller-Daemon Error: Insufficient memory.");
    platform::exitProgram(1);
  }
}

void allocateScroller() {
  if (!scrollerBuffer) scrollerBuffer = static_cast<ScrollerBuffer*>(platform::allocateBlock(sizeof(ScrollerBuffer)));
  if (!scrollerBuffer) return;
  std::memset(scrollerBuffer->text, blankCode, sizeof scrollerBuffer->text);
  storeLittleEndian16(scrollerBuffer->endPosition, scrollerDefaultEnd);
}

void releaseScroller() {
  platform::freeBlock(scrollerBuffer);
  scrollerBuffer = nullptr;
}

uint16_t scrollerEndPosition() { return scrollerBuffer ? littleEndian16(scrollerBuffer->endPosition) : 0; }

uint16_t scrollPosition() { return scrollerBuffer ? littleEndian16(scrollerBuffer->position) : 0; }

void runScroller(uint16_t startRow, int16_t endPosition, int16_t tickDivisor, ScrollerFrameProcedure perFrame,
                 bool waitForRetrace) {
  if (!scrollerBuffer || !frameBuffer) return;
  uint32_t t0 = timeBase(tickDivisor), step = 0;
  uint16_t pos = uint16_t(startRow + bandTop);
  storeLittleEndian16(scrollerBuffer->position, pos);
  for (;;) {
    const uint32_t moved = std::min(step, maxMove);
    if (moved > 0) scrollFrame(moved, pos);
    if (waitForRetrace) waitVerticalRetrace();
    copyToScreen(0, 0, 319, 199);
    // A frame between two ticks would only copy the same picture again: sleep
    // to the next tick (or key) rather than spin. The retrace wait has slept.
    if (!waitForRetrace) platform::idle();
    const uint32_t now = timeBase(tickDivisor);
    step = tickDivisor > 0 ? now - t0 : 1;
    pos = uint16_t(pos + step);
    t0 = now;
    storeLittleEndian16(scrollerBuffer->position, pos);
    if (!platform::keyWaiting() && perFrame) perFrame();
    if (platform::keyOrCloseWaiting()) return;
    if (endPosition < 0 || pos >= endPosition) return;
  }
}
