/*
 * Keeps one flashed line with the tick it expires on, and draws it, and the unpaced-frames line,
 * centred over the playfield each time drawNotices is called.
 */
#include "flow/playNotices.h"

#include <cstring>

#include "platform/clock.h"
#include "resources/text.h"
#include "ui/fonts.h"
#include "world/worldState.h"

namespace {

constexpr uint32_t noticeTicks = 36;  // two seconds
constexpr int16_t playfieldMiddle = 144, noticeSlot = 1, noticeColour = 10, noticeOutline = 0;

char flashed[32] = {};
uint32_t flashedUntil = 0;

void drawCentred(int16_t y, const char* text) {
  const Text line(text);
  const Font* font = fontSlots[noticeSlot];
  // With no font in the slot the width is 0, and the text then starts at the middle.
  const int16_t width = int16_t(font ? fontWidth(*font) * line.length : 0);
  drawOutlinedText(int16_t(playfieldMiddle - width / 2), y, line, noticeColour, noticeOutline, noticeSlot, false);
}

}  // namespace

void flashNotice(const char* text) {
  // At most 31 characters are copied. The last byte is never written and stays 0, so a longer text
  // is cut short but stays terminated.
  std::strncpy(flashed, text, sizeof flashed - 1);
  flashedUntil = platform::tickCount() + noticeTicks;
}

void clearNotices() {
  flashed[0] = 0;
  flashedUntil = 0;
}

void drawNotices() {
  // The line disappears when the tick count reaches flashedUntil; clearNotices sets flashed[0] to
  // 0, which hides it at once.
  if (flashed[0] && platform::tickCount() < flashedUntil) drawCentred(4, flashed);
  if (framePacing == 0) drawCentred(16, "Frames unpaced: F5 paces them");
}
