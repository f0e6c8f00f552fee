/*
 * Keeps up to 128 bitmap fonts in slots 1..128 and paints strings in the selected one into a
 * byte-per-pixel surface, setting only a glyph's lit pixels and leaving the rest as they were. The
 * selected slot and the target surface are globals shared by every call. drawText and
 * drawTextToBuffer therefore set the target before each draw, and a slot that cannot be selected
 * leaves the previous font in use.
 */
#include "ui/fonts.h"

#include "platform/display.h"
#include "render/frameBuffer.h"

// Element 0 is never selected; the extra element lets slot numbers 1..fontSlotCount index the
// array directly.
Font* fontSlots[fontSlotCount + 1];
int16_t fontCount = 0;
int16_t currentFont = 0;
uint8_t* textTarget = nullptr;

// The cast to int16_t makes a stored width above 32767 read as negative, so fontUsable rejects it.
int16_t fontWidth(const Font& font) { return int16_t(font.bytes[0] | font.bytes[1] << 8); }
int16_t fontHeight(const Font& font) { return int16_t(font.bytes[2] | font.bytes[3] << 8); }

// The height is capped at 16 because each glyph holds exactly 16 row bytes.
bool fontUsable(const Font& font) { return fontWidth(font) >= 1 && fontHeight(font) >= 1 && fontHeight(font) <= 16; }

void initFonts() {
  for (Font*& slot : fontSlots) slot = nullptr;
  fontCount = 0;
  currentFont = 0;
  textTarget = platform::screenSurface();
}

void selectFont(int16_t slot) {
  // A slot that is out of range, past fontCount or empty leaves currentFont unchanged. The next
  // draw then uses the earlier font, or nothing while currentFont is still 0.
  if (slot >= 1 && slot <= fontCount && slot <= fontSlotCount && fontSlots[slot]) currentFont = slot;
}

void setTextTarget(uint8_t* surface) { textTarget = surface ? surface : platform::screenSurface(); }

namespace {

// One glyph with its cell's top-left corner at (left, top); pixels off the
// surface are not painted.
void paintGlyph(const Font& font, uint8_t code, int left, int top, uint8_t colour) {
  // A glyph row is one byte, so at most 8 columns are painted. A font 10 wide still advances 10
  // pixels per character, leaving 2 blank columns.
  const int columns = fontWidth(font) > 8 ? 8 : fontWidth(font);
  // Past the 16-byte header come 16 bytes per code; code 65 starts at 16 + 1040 = 1056.
  const uint8_t* rows = font.bytes + 16 + 16 * code;
  for (int r = 0; r < fontHeight(font); ++r) {
    const int y = top + r;
    if (y < 0 || y >= platform::screenHeight) continue;
    for (int c = 0; c < columns; ++c) {
      const int x = left + c;
      // Shifting left by c brings column c to bit 7, so the high bit is the leftmost pixel; a row
      // byte of 0x81 paints columns 0 and 7.
      if ((rows[r] << c & 0x80) && x >= 0 && x < platform::screenWidth) textTarget[y * 320 + x] = colour;
    }
  }
}

}  // namespace

void drawGlyphs(int16_t x, int16_t y, const Text& text, uint8_t colour) {
  if (currentFont < 1 || currentFont > fontSlotCount || !fontSlots[currentFont] || text.length == 0 || !textTarget)
    return;
  const Font& font = *fontSlots[currentFont];
  if (!fontUsable(font)) return;
  for (int i = 0; i < text.length; ++i) paintGlyph(font, text[i], x + i * fontWidth(font), y, colour);
}

void drawTextInFont(int16_t x, int16_t y, const Text& text, uint8_t colour, int16_t slot) {
  selectFont(slot);
  drawGlyphs(x, y, text, colour);
}

void drawText(int16_t x, int16_t y, const Text& text, uint8_t colour, int16_t slot) {
  setTextTarget(platform::screenSurface());
  drawTextInFont(x, y, text, colour, slot);
}

void drawTextToBuffer(int16_t x, int16_t y, const Text& text, uint8_t colour, int16_t slot) {
  setTextTarget(frameBuffer);
  drawTextInFont(x, y, text, colour, slot);
}

// The box is one row taller than the characters.
void drawTextOnBox(int16_t x, int16_t y, const Text& text, uint8_t colour, uint8_t background, int16_t slot) {
  if (slot >= 1 && slot <= fontSlotCount && fontSlots[slot] && fontUsable(*fontSlots[slot]) && text.length > 0) {
    const Font& font = *fontSlots[slot];
    // The box spans the full character cells; 3 characters 8 wide and 8 high at (11, 15) fill x
    // 11..34 and y 15..23.
    fillRectOn(x, y, int16_t(x + text.length * fontWidth(font) - 1), int16_t(y + fontHeight(font)),
               platform::screenSurface(), background);
  }
  drawText(x, y, text, colour, slot);
}

void drawOutlinedText(int16_t x, int16_t y, const Text& text, uint8_t colour, uint8_t outline, int16_t slot,
                      bool toBuffer) {
  // Both functions share one signature, so either can be held in the same pointer.
  auto draw = toBuffer ? drawTextToBuffer : drawText;
  draw(x, int16_t(y - 1), text, outline, slot);
  draw(x, int16_t(y + 1), text, outline, slot);
  draw(int16_t(x - 1), y, text, outline, slot);
  draw(int16_t(x + 1), y, text, outline, slot);
  // The centre pass comes last, so where the shifted copies overlap the letters, the letters keep
  // `colour`.
  draw(x, y, text, colour, slot);
}
