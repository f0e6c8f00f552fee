// The credits: a page of text in an 8 x 16 colour font that climbs the screen
// one pixel row per tick until its end or a key. Font and text share one
// 65535-byte block, taken at start-up so the game cannot start without room
// for it, lent to the world map during play and taken back at shut-down.
#pragma once
#include <cstdint>

constexpr int scrollerTextRows = 511;
constexpr int scrollerTextColumns = 64;
constexpr int scrollerShownColumns = 40;
constexpr int scrollerGlyphWidth = 8;
constexpr int scrollerGlyphHeight = 16;
constexpr uint16_t scrollerDefaultEnd = 8376;

// The block, laid out as CREDITS.SCR is (the file is read into it whole).
struct ScrollerBuffer {
  uint8_t position[2];                                         // the scroll position while a run goes on; not credits
  uint8_t font[256][scrollerGlyphHeight][scrollerGlyphWidth];  // palette indices
  uint8_t text[scrollerTextRows][scrollerTextColumns];
  uint8_t endPosition[2];  // little-endian text pixel row
  uint8_t unused[59];
};
static_assert(sizeof(ScrollerBuffer) == 65535);

extern ScrollerBuffer* scrollerBuffer;  // nullptr while the unit holds none

using ScrollerFrameProcedure = void (*)();

// Stops the game with its message and exit code 1 when the block cannot be had.
void reserveScroller();
// Takes the block (keeps the one it holds), blanks the text, end 8376.
void allocateScroller();
void releaseScroller();
// The end position stored in the block (0 without one).
uint16_t scrollerEndPosition();
// The position of the run that goes on or last went (0 without a block).
uint16_t scrollPosition();
// Text pixel rows from startRow + 184 climb in at the foot of the screen, one
// row per `tickDivisor` ticks (one per frame when it is 0 or below), until the
// position reaches `endPosition` (at once when that is negative) or a key
// waits; the key stays in the queue. The picture is built in the frame buffer,
// which the caller has filled.
void runScroller(uint16_t startRow, int16_t endPosition, int16_t tickDivisor, ScrollerFrameProcedure perFrame,
                 bool waitForRetrace);
