// The game's bitmap fonts: 256 glyphs of up to 8 x 16 pixels, painted in one
// colour over whatever lies beneath, on the screen or into the frame buffer.
#pragma once
#include <cstdint>

#include "resources/text.h"

constexpr int fontFileSize = 4112;
constexpr int fontSlotCount = 128;

// A .FNT file as it lies in memory: the character width (signed) and height
// (16-bit little-endian each), 12 bytes not read, then 16 bytes per glyph.
struct Font {
  uint8_t bytes[fontFileSize];
};
static_assert(sizeof(Font) == fontFileSize);

int16_t fontWidth(const Font& font);
int16_t fontHeight(const Font& font);
// Drawable: a width of 1 or more and a height of 1 to 16.
bool fontUsable(const Font& font);

extern Font* fontSlots[fontSlotCount + 1];  // slots 1..128
extern int16_t fontCount;
extern int16_t currentFont;
extern uint8_t* textTarget;  // the screen or the frame buffer

void initFonts();  // every slot empty, nothing selected, the screen as target
void selectFont(int16_t slot);
void setTextTarget(uint8_t* surface);  // nullptr: the screen
void drawGlyphs(int16_t x, int16_t y, const Text& text, uint8_t colour);
void drawTextInFont(int16_t x, int16_t y, const Text& text, uint8_t colour, int16_t slot);
void drawText(int16_t x, int16_t y, const Text& text, uint8_t colour, int16_t slot);
void drawTextToBuffer(int16_t x, int16_t y, const Text& text, uint8_t colour, int16_t slot);
// Light letters with a dark edge: the text four times in `outline`, one pixel
// up, down, left and right, then once in `colour`.
void drawOutlinedText(int16_t x, int16_t y, const Text& text, uint8_t colour, uint8_t outline, int16_t slot,
                      bool toBuffer);
void drawTextOnBox(int16_t x, int16_t y, const Text& text, uint8_t colour, uint8_t background, int16_t slot);
