// The off-screen picture the game composes in, the copies between it and the
// screen, rectangle fills, the working palette and the display's retrace.
#pragma once
#include <cstdint>

constexpr int frameBufferSize = 65535;  // 64000 bytes of picture, then spill room

// 256 entries of red, green and blue, 0..63 each.
struct Palette {
  uint8_t rgb[768];
};
static_assert(sizeof(Palette) == 768);

extern uint8_t* frameBuffer;  // frameBufferSize bytes, for the whole run
extern uint8_t* screen;       // the visible 320 x 200 surface
extern Palette workingPalette;

void initFrameBuffer();
void clearFrameBuffer();
void setPalette(const Palette& palette);
void blackOutPalette();
void waitVerticalRetrace();
// The callers give the top-left corner first; no clipping.
void copyToScreen(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void copyToScreenFast(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void copyFromScreen(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Corners in any order, clamped onto the picture.
void fillRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
void frameRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
// No clamping: the caller keeps the rectangle on the surface.
void fillRectOn(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t* surface, uint8_t colour);
