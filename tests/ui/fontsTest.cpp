/*
 * Tests the text drawing routines against fonts built in memory. makeFont writes a slot's width
 * and height as little-endian 16-bit values in the first four bytes, then 16 row bytes per code
 * from offset 16, and points fontSlots at it. The tests then probe single pixels or count pixels
 * of one colour on screen or frameBuffer. Both surfaces are read as rows of 320 bytes, so (x, y)
 * is byte y * 320 + x.
 */
#include <cstring>
#include <vector>

#include "platform/display.h"
#include "render/frameBuffer.h"
#include "support/drawingTest.h"
#include "ui/fonts.h"

namespace {

// Each test gets its own fonts_ array, so the fonts it registers in fontSlots live only as long as
// that test.
class FontsTest : public DrawingTest {
 protected:
  // A font of the given cell whose glyph for every code is `row` on every row.
  Font& makeFont(int slot, int16_t width, int16_t height, uint8_t row) {
    Font& font = fonts_[slot];
    std::memset(font.bytes, 0, sizeof font.bytes);
    font.bytes[0] = uint8_t(width), font.bytes[1] = uint8_t(width >> 8);
    font.bytes[2] = uint8_t(height), font.bytes[3] = uint8_t(height >> 8);
    // All 16 row bytes of every code get the same value, even for fonts shorter than 16 rows.
    // Header bytes 4 to 15 stay zero.
    for (int c = 0; c < 256; ++c) std::memset(font.bytes + 16 + 16 * c, row, 16);
    fontSlots[slot] = &font;
    // fontCount only grows, to the highest slot made so far.
    if (fontCount < slot) fontCount = int16_t(slot);
    return font;
  }
  static uint8_t at(const uint8_t* surface, int x, int y) { return surface[y * 320 + x]; }
  static int count(const uint8_t* surface, uint8_t colour) {
    int n = 0;
    for (int i = 0; i < 64000; ++i) n += surface[i] == colour;
    return n;
  }

 private:
  // Storage behind slots 0 to 5; makeFont never registers a slot outside this range.
  Font fonts_[6];
};

TEST_F(FontsTest, OnlySetBitsArePaintedWithinTheCharacterWidth) {
  // 0x81 has the leftmost and rightmost of 8 bits set. In the 5-wide font of slot 2, only the
  // leftmost one is painted.
  makeFont(1, 8, 2, 0x81);
  makeFont(2, 5, 2, 0x81);
  drawText(10, 10, "AB", 9, 1);
  EXPECT_EQ(at(screen, 10, 10), 9);
  EXPECT_EQ(at(screen, 17, 10), 9);
  EXPECT_EQ(at(screen, 11, 10), 0) << "a clear bit keeps what was there";
  EXPECT_EQ(at(screen, 18, 11), 9) << "the next character 8 pixels on";
  EXPECT_EQ(at(screen, 10, 12), 0) << "only the font's height";
  // 2 characters × 2 set bits × 2 rows = 8.
  EXPECT_EQ(count(screen, 9), 8);

  drawTextToBuffer(10, 20, "AB", 4, 2);
  EXPECT_EQ(at(frameBuffer, 10, 20), 4);
  EXPECT_EQ(at(frameBuffer, 15, 20), 4) << "width 5: only the leftmost bit, the next cell 5 on";
  // 2 characters × 1 bit inside width 5 × 2 rows = 4.
  EXPECT_EQ(count(frameBuffer, 4), 4);
}

TEST_F(FontsTest, WideFontsPaintEightColumnsAndAdvanceTheirWidth) {
  // At width 10, columns 0 to 7 carry the 8 bits, columns 8 and 9 stay empty, and the second
  // character starts at 10: 2 × 8 = 16 pixels.
  makeFont(1, 10, 1, 0xFF);
  drawText(0, 0, "ab", 3, 1);
  EXPECT_EQ(at(screen, 7, 0), 3);
  EXPECT_EQ(at(screen, 8, 0), 0);
  EXPECT_EQ(at(screen, 10, 0), 3);
  EXPECT_EQ(count(screen, 3), 16);
}

TEST_F(FontsTest, SelectingAnEmptyOrUnknownSlotKeepsTheCurrentFont) {
  makeFont(1, 8, 1, 0x80);
  makeFont(3, 8, 1, 0xC0);
  fontSlots[2] = nullptr;
  EXPECT_EQ(currentFont, 0);
  setTextTarget(nullptr);
  drawGlyphs(0, 0, "x", 5);
  EXPECT_EQ(count(screen, 5), 0) << "nothing selected yet";
  selectFont(3);
  // After slot 3 is selected, slot 2 is null and fontCount is 3. Slots 0, 2, 5 and 129 each leave
  // slot 3 selected.
  for (int16_t slot : {0, 2, 5, 129}) {
    selectFont(slot);
    EXPECT_EQ(currentFont, 3) << slot;
  }
  // 0xC0 sets two bits on the font's single row, so two pixels.
  drawTextInFont(0, 0, "x", 5, 2);
  EXPECT_EQ(count(screen, 5), 2) << "drawn in slot 3's font";
  drawText(0, 5, "", 5, 1);
  EXPECT_EQ(count(screen, 5), 2);
  fontSlots[currentFont] = nullptr;  // the selected slot emptied: nothing drawn, no fault
  drawGlyphs(0, 9, "x", 5);
  EXPECT_EQ(count(screen, 5), 2);
}

TEST_F(FontsTest, UnusableFontsDrawNothing) {
  // Widths of zero or below, a height of zero, and a height of 17, which is beyond the 16 row
  // bytes a glyph has.
  for (auto [width, height] : {std::pair{0, 8}, {-3, 8}, {8, 0}, {8, 17}}) {
    makeFont(1, int16_t(width), int16_t(height), 0xFF);
    drawText(0, 0, "xyz", 6, 1);
    EXPECT_EQ(count(screen, 6), 0) << width << "x" << height;
  }
}

TEST_F(FontsTest, TextOffTheSurfaceIsClipped) {
  makeFont(1, 8, 16, 0xFF);
  // Copies the 1535 bytes after the 64000 visible ones, which clipping must leave unchanged.
  std::vector<uint8_t> before(frameBuffer + 64000, frameBuffer + 65535);
  drawTextToBuffer(316, 190, "WW", 7, 1);
  drawTextToBuffer(-4, -8, "W", 7, 1);
  // At (316, 190) only columns 316 to 319 and rows 190 to 199 of the first W are on the surface, 4
  // × 10. At (-4, -8) columns 4 to 7 and rows 8 to 15 remain, 4 × 8.
  EXPECT_EQ(count(frameBuffer, 7), 4 * 10 + 4 * 8);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), frameBuffer + 64000));
}

TEST_F(FontsTest, TextOnABoxFillsOneRowMoreThanTheCharacters) {
  makeFont(1, 5, 7, 0x80);
  std::memset(screen, 9, 64000);
  // The box covers 2 cells of 5 columns by 7 + 1 rows: 10 × 8 = 80 pixels no longer colour 9.
  drawTextOnBox(20, 30, "ab", 12, 0, 1);
  int boxed = 0;
  for (int y = 30; y <= 37; ++y)
    for (int x = 20; x <= 29; ++x) boxed += at(screen, x, y) != 9;
  EXPECT_EQ(boxed, 80);
  EXPECT_EQ(at(screen, 30, 30), 9);
  EXPECT_EQ(at(screen, 20, 38), 9);
  // The second character's ink bit on the glyph's last row, 25 = 20 + 5.
  EXPECT_EQ(at(screen, 25, 36), 12);
  // A clear bit inside the box shows the box colour 0.
  EXPECT_EQ(at(screen, 21, 36), 0);
}

}  // namespace
