/*
 * Tests the image module: drawing sprites, masks and plain images into the frame buffer or onto
 * the screen, and loading the image tables from VELLMOR.IMG. TestImage builds an image in memory
 * with a four-byte size header. Its record() gives the length-prefixed form that writeImageFile
 * puts back to back into the file the loader reads. The drawing tests check pixels against the
 * colour rules (see-through values, shift, dark bit), against clipping by rows and wrapping by
 * columns, and against guard bytes around both surfaces. The loading tests check that records fill
 * the tables in file order, that short input or low memory ends start-up, and that freeing returns
 * every block.
 */
#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/memory.h"
#include "render/frameBuffer.h"
#include "render/images.h"
#include "render/palettes.h"
#include "support/drawingTest.h"
#include "ui/fonts.h"

namespace {

using Bytes = std::vector<uint8_t>;

// An image built in memory, laid out as the game keeps it.
struct TestImage {
  int w, h;
  Bytes bytes;
  // The header holds width - 1 and height - 1 as little-endian 16-bit words, and the pixels follow
  // row by row. A 258 x 2 image starts 01 01 01 00 and is 4 + 516 = 520 bytes.
  TestImage(int width, int height, uint8_t fill = 0) : w(width), h(height), bytes(4 + size_t(width) * height, fill) {
    bytes[0] = uint8_t(w - 1);
    bytes[1] = uint8_t((w - 1) >> 8);
    bytes[2] = uint8_t(h - 1);
    bytes[3] = uint8_t((h - 1) >> 8);
  }
  TestImage(int width, int height, const std::function<uint8_t(int c, int r)>& pixel) : TestImage(width, height) {
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) at(c, r) = pixel(c, r);
  }
  uint8_t& at(int c, int r) { return bytes[4 + size_t(r) * w + c]; }
  // The pointer points into bytes, so it is usable only while this TestImage lives and is not
  // resized. A temporary passed straight into a draw call lives until that call has returned.
  const Image* image() const { return reinterpret_cast<const Image*>(bytes.data()); }
  // Its record in VELLMOR.IMG: the length word, then the image.
  Bytes record() const {
    // The little-endian length word counts both the header and the pixels: 5 for a 1 x 1 image.
    Bytes out{uint8_t(bytes.size()), uint8_t(bytes.size() >> 8)};
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
  }
};

TestImage row(const Bytes& pixels) {
  return TestImage(int(pixels.size()), 1, [&](int c, int) { return pixels[size_t(c)]; });
}

// Records are written back to back with no index. tail adds stray bytes after them, for a record
// or length word that the file cuts short.
void writeImageFile(const std::vector<Bytes>& records, const Bytes& tail = {}) {
  std::ofstream file("VELLMOR.IMG", std::ios::binary);
  for (const Bytes& record : records)
    file.write(reinterpret_cast<const char*>(record.data()), std::streamsize(record.size()));
  file.write(reinterpret_cast<const char*>(tail.data()), std::streamsize(tail.size()));
}

// Record n: a small image whose first pixel is n, so each slot shows which
// record it got. Records 0 and 1 are written byte by byte to pin the layout.
std::vector<Bytes> numberedRecords(int count) {
  std::vector<Bytes> records;
  for (int n = 0; n < count; ++n) {
    if (n == 0) {
      records.push_back({5, 0, 0, 0, 0, 0, 0});  // 1 x 1, pixel 0
    } else if (n == 1) {
      Bytes record{0x08, 0x02, 0x01, 0x01, 0x01, 0x00};  // 258 x 2: 520 bytes
      // The record holds 2 length bytes plus 520 image bytes. Byte 6 is the first pixel after the
      // header.
      record.resize(2 + 520, 0);
      record[6] = 1;
      records.push_back(record);
    } else {
      // Sizes cycle through 1..3 wide and 1..2 high, so the records differ in length. All other
      // pixels are 9, and pixel 0 holds n as a byte.
      TestImage image(1 + n % 3, 1 + n % 2, uint8_t(9));
      image.at(0, 0) = uint8_t(n);
      records.push_back(image.record());
    }
  }
  return records;
}

std::vector<Bytes> sameRecords(int count, const TestImage& image) {
  return std::vector<Bytes>(size_t(count), image.record());
}

class ImagesTest : public DrawingTest {
 protected:
  static uint8_t& pixel(int x, int y) { return frameBuffer[y * 320 + x]; }
  // Includes the spill room, so stray writes past the visible picture are compared too.
  static Bytes frameBytes() { return Bytes(frameBuffer, frameBuffer + frameBufferSize); }
  static void fillPattern() {
    // Neighbouring bytes always differ, by 7 or by 8 across a row start, so a shifted or misplaced
    // copy shows.
    for (int i = 0; i < frameBufferSize; ++i) frameBuffer[i] = uint8_t(i * 7 + i / 320);
  }
  static bool contains(const std::string& text) { return console().find(text) != std::string::npos; }
};

// ---- drawing ----------------------------------------------------------------

TEST_F(ImagesTest, DrawSpriteShiftsDarkensAndSkipsTransparentPixels) {
  const uint8_t bg = 99;  // "nothing" shows as the background
  // 0 and values from 128 up are see-through. Values from 48 up are shifted modulo 256, and lower
  // ones stay as they are. A non-zero dark sets bit 7, so 47 | 128 = 175 and (48 + 16) | 128 =
  // 192, and 2 gives the same as 1. With shift 240, 50 becomes 290 - 256 = 34.
  struct Case {
    Bytes pixels;
    uint8_t shift, dark;
    Bytes expected;
  } cases[] = {
      {{0, 47, 48, 127, 128, 255}, 16, 0, {bg, 47, 64, 143, bg, bg}},
      {{0, 47, 48, 127, 128, 255}, 16, 1, {bg, 175, 192, 143, bg, bg}},
      {{0, 47, 48, 127, 128, 255}, 16, 2, {bg, 175, 192, 143, bg, bg}},
      {{1, 50, 60}, 240, 0, {1, 34, 44}},
      {{1, 50}, 0, 0, {1, 50}},
  };
  for (const Case& c : cases) {
    std::memset(frameBuffer, bg, frameBufferSize);
    drawSprite(10, 20, row(c.pixels).image(), c.shift, c.dark);
    for (size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_EQ(pixel(10 + int(i), 20), c.expected[i])
          << "shift " << int(c.shift) << " dark " << int(c.dark) << " #" << i;
    // The byte after the row keeps the background, so the sprite writes no extra pixel.
    EXPECT_EQ(pixel(10 + int(c.expected.size()), 20), bg);
  }
}

TEST_F(ImagesTest, PutImagesKeepOrSkipZeroAndDrawHighValues) {
  const TestImage image = row({0, 47, 128, 255, 50});
  std::memset(frameBuffer, 3, frameBufferSize);
  putImage(0, 0, image.image());
  // putImage skips 0 but draws 128 and 255, which drawSprite treats as see-through.
  EXPECT_EQ(frameBytes()[0], 3);
  EXPECT_EQ(Bytes(frameBuffer + 1, frameBuffer + 5), (Bytes{47, 128, 255, 50}));

  // Every non-zero pixel is shifted modulo 256, even 47 and values from 128 up: 47 + 240 wraps to
  // 31 and 255 + 240 to 239. Zero is still skipped.
  putImageShifted(0, 1, image.image(), 240);
  EXPECT_EQ(Bytes(frameBuffer + 320, frameBuffer + 325), (Bytes{3, 31, 112, 239, 34}));

  std::memset(screen, 3, platform::screenBytes);
  // The screen form writes zero pixels too, so screen[0] is overwritten while screen[5] keeps its
  // 3.
  putImageOnScreen(0, 0, image.image());
  EXPECT_EQ(Bytes(screen, screen + 6), (Bytes{0, 47, 128, 255, 50, 3}));
  EXPECT_EQ(frameBuffer[5], 3) << "the screen form leaves the frame buffer alone";
}

TEST_F(ImagesTest, PutImageShiftedByZeroIsPutImage) {
  // The 256 pixels each have their own value, so any change a zero shift made would show.
  const TestImage image(16, 16, [](int c, int r) { return uint8_t(r * 16 + c); });
  fillPattern();
  putImage(100, 50, image.image());
  const Bytes plain = frameBytes();
  fillPattern();
  putImageShifted(100, 50, image.image(), 0);
  EXPECT_EQ(frameBytes(), plain);
}

// A 16 x 24 image whose row r holds r + 1, drawn by each clipping operation
// over a background on which it shows as a plain copy.
TEST_F(ImagesTest, RowsOffThePictureAreNotDrawn) {
  // Row values 1..24 are non-zero and below 48, so each operation leaves them unchanged over its
  // background. drawSprite copies them, OR onto 0 gives the value, and AND onto 255 gives the
  // value.
  const TestImage image(16, 24, [](int, int r) { return uint8_t(r + 1); });
  struct Op {
    const char* name;
    uint8_t background;
    std::function<void(int16_t)> draw;
  } ops[] = {
      {"drawSprite", 0, [&](int16_t y) { drawSprite(40, y, image.image(), 0, 0); }},
      {"orImage", 0, [&](int16_t y) { orImage(40, y, image.image()); }},
      {"andImage", 255, [&](int16_t y) { andImage(40, y, image.image()); }},
  };
  struct Case {
    int16_t y;
    int firstImageRow, lastImageRow;  // drawn; first > last for none
  } cases[] = {{-10, 10, 23}, {190, 0, 9}, {-24, 0, -1}, {200, 0, -1}, {-23, 23, 23}, {199, 0, 0}, {50, 0, 23}};
  for (const Op& op : ops)
    for (const Case& c : cases) {
      std::memset(frameBuffer, op.background, frameBufferSize);
      Bytes expected = frameBytes();
      // For the cases that draw nothing, first > last, so the loop writes nothing.
      for (int r = c.firstImageRow; r <= c.lastImageRow; ++r)
        for (int col = 0; col < 16; ++col) expected[size_t((c.y + r) * 320 + 40 + col)] = uint8_t(r + 1);
      op.draw(c.y);
      EXPECT_EQ(frameBytes(), expected) << op.name << " at y " << c.y;
    }
}

TEST_F(ImagesTest, DrawSpriteSkipsImagesOverItsSizeLimits) {
  struct Case {
    int w, h;
    bool drawn;
  } cases[] = {{100, 70, true}, {101, 1, false}, {1, 71, false}, {101, 71, false}};
  for (const Case& c : cases) {
    clearFrameBuffer();
    drawSprite(0, 0, TestImage(c.w, c.h, uint8_t(5)).image(), 0, 0);
    EXPECT_EQ(pixel(c.w - 1, c.h - 1) == 5, c.drawn) << c.w << " x " << c.h;
    EXPECT_EQ(pixel(0, 0) == 5, c.drawn) << c.w << " x " << c.h;
  }
  // The masks have no such limit.
  const TestImage wide(120, 80, uint8_t(128));
  // A 120 x 80 mask is drawn in full.
  orImage(0, 0, wide.image());
  EXPECT_EQ(pixel(119, 79), 128);
  andImage(0, 0, TestImage(120, 80, uint8_t(127)).image());
  EXPECT_EQ(pixel(119, 79), 0);
}

TEST_F(ImagesTest, MasksSetAndClearTheDarkBit) {
  fillPattern();
  const Bytes before = frameBytes();
  andImage(10, 10, TestImage(30, 20, uint8_t(255)).image());
  orImage(10, 10, TestImage(30, 20, uint8_t(0)).image());
  EXPECT_EQ(frameBytes(), before) << "AND 255 and OR 0 change nothing";

  orImage(10, 10, TestImage(30, 20, uint8_t(128)).image());
  // OR 128 sets bit 7 and AND 127 clears it over the 30 x 20 area at columns 10..39 and rows
  // 10..29.
  EXPECT_EQ(pixel(10, 10), before[10 * 320 + 10] | 128);
  EXPECT_EQ(pixel(39, 29), before[29 * 320 + 39] | 128);
  andImage(10, 10, TestImage(30, 20, uint8_t(127)).image());
  EXPECT_EQ(pixel(10, 10), before[10 * 320 + 10] & 127);
  EXPECT_EQ(pixel(40, 29), before[29 * 320 + 40]) << "outside the mask";
}

// Every width, with see-through pixels scattered through each row (the
// blitters take rows sixteen pixels at a time, the last sixteen partly
// again), and the row-limited sprite that redraws tiles: each pixel as the
// rule says, nothing beside or outside the rows asked for.
TEST_F(ImagesTest, EveryWidthDrawsEachPixelByTheRuleAndRowLimitsHold) {
  for (int w = 1; w <= 40; ++w) {
    const TestImage image(w, 6, [w](int c, int r) {
      // Values fall into 0, 20..140 or 200. Each row therefore mixes see-through pixels (0,
      // 128..140 and 200) with drawn ones on both sides of 48.
      const int v = (c * 37 + r * 11 + w) % 160;
      return uint8_t(v < 20 ? 0 : v > 140 ? 200 : v);  // 0 and 128 up: see-through
    });
    for (int top : {0, 22}) {
      std::memset(frameBuffer, 9, frameBufferSize);
      const int bottom = top == 0 ? 199 : 23;  // all rows, or only rows 22..23 of 20..25
      // With shift 8 and dark 1, a drawn pixel p becomes p + 8 when p >= 48 and then gets bit 7.
      // For example, 60 gives 68 | 128 = 196.
      drawSpriteRows(30, 20, image.image(), 8, 1, top, bottom);
      int wrong = 0;
      for (int y = 19; y <= 26; ++y)
        for (int x = 28; x < 30 + w + 2; ++x) {
          uint8_t want = 9;
          // Rows are limited by picture y, top..bottom inclusive, not by image row.
          if (x >= 30 && x < 30 + w && y >= 20 && y < 26 && y >= top && y <= bottom) {
            const uint8_t p = image.bytes[4 + size_t(y - 20) * size_t(w) + size_t(x - 30)];
            if (p != 0 && p < 128) want = uint8_t((p >= 48 ? p + 8 : p) | 128);
          }
          wrong += pixel(x, y) != want;
        }
      EXPECT_EQ(wrong, 0) << "width " << w << ", rows from " << top;
    }
  }
}

// No horizontal cut: what sticks out past a side lands in the next row.
TEST_F(ImagesTest, ImagesPastASideWrapIntoTheNeighbouringRow) {
  const TestImage image = row({1, 2, 3, 4, 5, 6, 7, 8});
  // The unary plus turns each capture-less lambda into a plain function pointer, so both share one
  // type in the braced list.
  for (auto draw : {+[](int16_t x, int16_t y, const Image*i) { drawSprite(x, y, i, 0, 0); },
                    +[](int16_t x, int16_t y, const Image*i) { putImage(x, y, i); }}) {
    clearFrameBuffer();
    draw(316, 5, image.image());
    EXPECT_EQ(pixel(316, 5), 1);
    EXPECT_EQ(pixel(319, 5), 4);
    // The buffer is addressed as y * 320 + x with no column check, so pixels past column 319
    // continue at the start of row 6.
    EXPECT_EQ(pixel(0, 6), 5);
    EXPECT_EQ(pixel(3, 6), 8);
    clearFrameBuffer();
    // x -4 starts four bytes before row 5, which is column 316 of row 4.
    draw(-4, 5, image.image());
    EXPECT_EQ(pixel(316, 4), 1);
    EXPECT_EQ(pixel(3, 5), 8);
  }
}

// Each operation drawn at the far corners and at the extremes of its
// coordinates, with guard bytes around both surfaces.
TEST_F(ImagesTest, NothingIsWrittenOutsideTheFrameBufferOrTheScreen) {
  constexpr size_t guard = 70000;
  // Guard bytes of 0xEE on both sides of each surface catch any write past either end.
  Bytes bufferMemory(guard + frameBufferSize + guard, 0xEE), screenMemory(guard + 64000 + guard, 0xEE);
  uint8_t* const savedBuffer = frameBuffer;
  uint8_t* const savedScreen = screen;
  // The module's global pointers are aimed into the guarded memory and restored at the end. Only
  // EXPECT checks come in between, so the restore is always reached.
  frameBuffer = bufferMemory.data() + guard;
  screen = screenMemory.data() + guard;
  std::memset(frameBuffer, 0, frameBufferSize);
  std::memset(screen, 0, 64000);

  const TestImage sprite(8, 8, uint8_t(7)), tall(8, 300, uint8_t(7)), big(200, 200, uint8_t(7));
  // Every pair of these values is tried with each operation, from the int16_t limits to points
  // just off each edge.
  const int16_t extremes[] = {-32768, -320, -5, 0, 199, 204, 1850, 32767};
  for (int16_t x : extremes)
    for (int16_t y : extremes) {
      drawSprite(x, y, sprite.image(), 0, 1);
      orImage(x, y, big.image());
      andImage(x, y, big.image());
      putImage(x, y, tall.image());
      putImageShifted(x, y, big.image(), 3);
      putImageOnScreen(x, y, big.image());
    }
  const bool guardsIntact =
      std::all_of(bufferMemory.begin(), bufferMemory.begin() + guard, [](uint8_t b) { return b == 0xEE; }) &&
      std::all_of(bufferMemory.end() - guard, bufferMemory.end(), [](uint8_t b) { return b == 0xEE; }) &&
      std::all_of(screenMemory.begin(), screenMemory.begin() + guard, [](uint8_t b) { return b == 0xEE; }) &&
      std::all_of(screenMemory.end() - guard, screenMemory.end(), [](uint8_t b) { return b == 0xEE; });
  EXPECT_TRUE(guardsIntact);
  // These checks show that the corner draws landed, so intact guards do not just mean that nothing
  // was drawn.
  EXPECT_NE(frameBuffer[0], 0);
  EXPECT_NE(frameBuffer[frameBufferSize - 1], 0) << "the spill room's last byte is still drawn into";
  EXPECT_NE(screen[0], 0);
  EXPECT_NE(screen[63999], 0);

  frameBuffer = savedBuffer;
  screen = savedScreen;
}

TEST_F(ImagesTest, NoImageDrawsNothing) {
  fillPattern();
  const Bytes before = frameBytes();
  std::memset(screen, 4, platform::screenBytes);
  // Every operation skips a null image.
  drawSprite(0, 0, nullptr, 0, 0);
  orImage(0, 0, nullptr);
  andImage(0, 0, nullptr);
  putImage(0, 0, nullptr);
  putImageShifted(0, 0, nullptr, 1);
  putImageOnScreen(0, 0, nullptr);
  EXPECT_EQ(frameBytes(), before);
  EXPECT_EQ(screen[0], 4);
}

// ---- loading ----------------------------------------------------------------

// The spine of VELLMOR.IMG: each table, its slots and how many the file fills.
struct Layout {
  ImageTable table;
  // Slots first..last exist. The first 'loaded' of them get records and the rest stay empty.
  int first, last, loaded;
};
// The loaded counts add up to 207. Both mask tables start at slot 1, which leaves slot 0 empty.
constexpr Layout layout[] = {
    {ImageTable::portraits, 0, 2, 3},  {ImageTable::hero, 0, 41, 42},   {ImageTable::floors, 0, 23, 24},
    {ImageTable::walls, 0, 31, 20},    {ImageTable::pads, 0, 4, 5},     {ImageTable::gates, 0, 15, 16},
    {ImageTable::trophy, 0, 0, 1},     {ImageTable::dragon, 0, 15, 14}, {ImageTable::fire, 0, 9, 10},
    {ImageTable::skeleton, 0, 11, 12}, {ImageTable::bat, 0, 4, 5},      {ImageTable::crawler, 0, 4, 5},
    {ImageTable::items, 0, 47, 30},    {ImageTable::decor, 0, 15, 14},  {ImageTable::lightMasks, 1, 3, 3},
    {ImageTable::darkMasks, 1, 3, 3},
};

TEST_F(ImagesTest, LoadFillsEveryTableInFileOrder) {
  // A 208th record would be cut short; it must not be read.
  writeImageFile(numberedRecords(imageRecordCount), {0x10, 0x00, 1});
  // A waiting key and a screen of 33 let the test see that loading flushes the keyboard and clears
  // the screen.
  platform::feedKeyEvent(30, false, false);
  ASSERT_TRUE(platform::keyWaiting());
  std::memset(screen, 33, platform::screenBytes);
  // A distinct default palette shows that loading puts it into both the working palette and the
  // display.
  for (int i = 0; i < 768; ++i) defaultPalette.rgb[i] = uint8_t(i % 64);
  Font font{};
  // A minimal font is installed as the only one, with header bytes 0 and 2 set to 8 and all bytes
  // from 16 on set to 0xFF.
  font.bytes[0] = 8;
  font.bytes[2] = 8;
  std::memset(font.bytes + 16, 0xFF, fontFileSize - 16);
  fontSlots[1] = &font;
  fontCount = 1;

  // On failure the console output is printed with the result.
  ASSERT_EQ(exitCodeOf(loadAllImages), -1) << console();

  int record = 0;
  for (const Layout& t : layout) {
    for (int slot = t.first; slot <= t.last; ++slot) {
      const Image* image = imageAt(t.table, slot);
      // Slots past the loaded count must be empty.
      if (slot >= t.first + t.loaded) {
        EXPECT_EQ(image, nullptr) << int(t.table) << ":" << slot;
        continue;
      }
      ASSERT_NE(image, nullptr) << int(t.table) << ":" << slot;
      // Pixel 0 names the record, so this checks that slots receive records in file order across
      // all tables.
      EXPECT_EQ(imagePixels(*image)[0], record) << int(t.table) << ":" << slot;
      // Records 0 and 1 have their own sizes, which are checked below.
      if (record >= 2) {
        EXPECT_EQ(imageWidth(*image), 1 + record % 3);
        EXPECT_EQ(imageHeight(*image), 1 + record % 2);
      }
      ++record;
    }
    // Lookup gives null one slot below first and one slot above last; for the mask tables first -
    // 1 is slot 0.
    EXPECT_EQ(imageAt(t.table, t.first - 1), nullptr);
    EXPECT_EQ(imageAt(t.table, t.last + 1), nullptr);
  }
  EXPECT_EQ(record, imageRecordCount);
  EXPECT_EQ(imageAt(ImageTable(imageTableCount), 0), nullptr);

  // The byte layout: a 1 x 1 image and a 258 x 2 one.
  EXPECT_EQ(imageWidth(*portraitImages[0]), 1);
  EXPECT_EQ(imageHeight(*portraitImages[0]), 1);
  EXPECT_EQ(imageWidth(*portraitImages[1]), 258);
  EXPECT_EQ(imageHeight(*portraitImages[1]), 2);
  // The named tables are the ones the lookup reads.
  EXPECT_EQ(imageAt(ImageTable::trophy, 0), trophyImage);
  // The trophy is record 110, after 3 portrait, 42 hero, 24 floor, 20 wall, 5 pad and 16 gate
  // images. By the same count item 29 is record 186.
  EXPECT_EQ(imagePixels(*trophyImage)[0], 3 + 42 + 24 + 20 + 5 + 16);
  EXPECT_EQ(imagePixels(*itemImages[29])[0], 3 + 42 + 24 + 20 + 5 + 16 + 1 + 14 + 10 + 12 + 5 + 5 + 29);
  EXPECT_EQ(imagePixels(*darkMaskImages[3])[0], imageRecordCount - 1);
  EXPECT_EQ(lightMaskImages[0], nullptr);

  EXPECT_FALSE(platform::keyWaiting());
  EXPECT_EQ(std::count(screen, screen + platform::screenBytes, 0), platform::screenBytes) << "the screen cleared";
  EXPECT_EQ(std::memcmp(workingPalette.rgb, defaultPalette.rgb, 768), 0);
  EXPECT_EQ(std::memcmp(platform::displayPalette(), defaultPalette.rgb, 768), 0);
  initFonts();  // the font lives on this stack
}

TEST_F(ImagesTest, LoadEmptiesSlotsAndDropsRecordsTooShortForTheirSize) {
  writeImageFile(numberedRecords(imageRecordCount));
  ASSERT_EQ(exitCodeOf(loadAllImages), -1);
  wallImages[25] = heroImages[0];  // a stray image in a slot the file leaves empty

  // Every record is a 2 x 2 image of 8 bytes. Two hero records are then replaced by records too
  // short for their sizes.
  std::vector<Bytes> records = sameRecords(imageRecordCount, TestImage(2, 2, uint8_t(6)));
  records[3] = {5, 0, 1, 0, 1, 0, 6};  // hero 0: says 2 x 2, holds one pixel
  records[4] = {2, 0, 0, 0};           // hero 1: not even the size
  writeImageFile(records);
  ASSERT_EQ(exitCodeOf(loadAllImages), -1);
  // Both short records leave their slots empty without stopping the load, which goes on to fill
  // hero 2.
  EXPECT_EQ(heroImages[0], nullptr);
  EXPECT_EQ(heroImages[1], nullptr);
  ASSERT_NE(heroImages[2], nullptr);
  EXPECT_EQ(imagePixels(*heroImages[2])[3], 6);
  // The load empties slots that the file leaves unfilled, so the stray pointer is gone.
  EXPECT_EQ(wallImages[25], nullptr);
}

TEST_F(ImagesTest, AShortFileEndsStartUp) {
  const std::vector<Bytes> all = numberedRecords(imageRecordCount);
  std::vector<Bytes> lastCut = all;
  lastCut.back().pop_back();
  struct Case {
    const char* what;
    std::vector<Bytes> records;
    Bytes tail;
  } cases[] = {
      {"206 records", {all.begin(), all.end() - 1}, {}},
      {"the last record one byte short", lastCut, {}},
      {"one byte of the last length word", {all.begin(), all.end() - 1}, {5}},
  };
  for (const Case& c : cases) {
    writeImageFile(c.records, c.tail);
    // Searching from the console's current length matches only this case's message.
    const size_t before = console().size();
    EXPECT_EQ(exitCodeOf(loadAllImages), 1) << c.what;
    EXPECT_NE(console().find("\nCould not load image, abnormal end of file encountered.\n", before), std::string::npos)
        << c.what << console();
  }
}

TEST_F(ImagesTest, AMissingFileEndsStartUp) {
  EXPECT_EQ(exitCodeOf(loadAllImages), 1);
  EXPECT_TRUE(contains("Could not open file \"VELLMOR.IMG\"!\n")) << console();
  EXPECT_FALSE(contains("******")) << "nothing is read from a file that did not open";
}

TEST_F(ImagesTest, TooLittleMemoryEndsStartUpWithTheSizes) {
  writeImageFile(sameRecords(imageRecordCount, TestImage(10, 10)));  // 104 bytes each
  // Each 10 x 10 record needs 4 + 100 = 104 bytes. A budget of 362 bytes covers the three
  // portraits and leaves 50, so hero 0 fails with 104 wanted and 50 free.
  platform::resetMemory(3 * 104 + 50);
  EXPECT_EQ(exitCodeOf(loadAllImages), 1);
  EXPECT_TRUE(contains("\nInsufficient memory (104/50). MemFree: 50\n")) << console();
  EXPECT_NE(portraitImages[2], nullptr) << "what was loaded stays";
  EXPECT_EQ(heroImages[0], nullptr);
}

// Every block a load took comes back: from the slots, and from a record the
// file cut short (found by the images fuzzer: that block was lost).
TEST_F(ImagesTest, FreeingGivesBackEveryBlockAndEmptiesTheSlots) {
  const uint32_t before = platform::totalFreeMemory();
  writeImageFile(numberedRecords(imageRecordCount));
  ASSERT_EQ(exitCodeOf(loadAllImages), -1);
  wallImages[25] = heroImages[0];  // one block in two slots goes back once
  EXPECT_LT(platform::totalFreeMemory(), before);
  freeAllImages();
  // Free memory returns to exactly the starting amount, so every block the load took is given
  // back.
  EXPECT_EQ(platform::totalFreeMemory(), before);
  for (const Layout& t : layout)
    for (int slot = t.first; slot <= t.last; ++slot)
      EXPECT_EQ(imageAt(t.table, slot), nullptr) << int(t.table) << ":" << slot;
  EXPECT_EQ(wallImages[25], nullptr);

  // Twenty whole records fill the portraits and hero 0..16. The cut record that follows makes the
  // load fail part-way, after blocks have been taken.
  std::vector<Bytes> records = sameRecords(20, TestImage(10, 10));
  records.push_back(TestImage(10, 10).record());
  records.back().resize(50);  // says 104 bytes, holds 48
  writeImageFile(records);
  ASSERT_EQ(exitCodeOf(loadAllImages), 1);
  freeAllImages();
  EXPECT_EQ(platform::totalFreeMemory(), before) << "the cut record's block is given back";
}

}  // namespace
