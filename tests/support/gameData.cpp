/*
 * Builds small, made-up game data in memory as byte vectors and writes it as the three files the
 * game loads. Every multi-byte number goes out little-endian through put16 and put32. archive
 * places the named members behind an eight-byte header, then adds a directory and patches its
 * offset into that header. images lays out sprite records by walking the shape table. gameMembers
 * puts together the archive contents from font, palette, worldMap and credits, and writeGameFiles
 * writes all three files into the current folder.
 */
#include "support/gameData.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "ui/scroller.h"

namespace testData {

namespace {

// Low byte first: 0x1234 goes out as 34 12.
void put16(Bytes& b, int value) {
  b.push_back(uint8_t(value));
  b.push_back(uint8_t(value >> 8));
}
// Low half, then high half, so 0x12345678 goes out as 78 56 34 12.
void put32(Bytes& b, int32_t value) {
  put16(b, value & 0xFFFF);
  put16(b, (value >> 16) & 0xFFFF);
}

// The width and height of the images of each table, in load order.
struct TableShape {
  int count, width, height;
};
// The counts add up to 207 records; the last six tables hold one image each and are records 201 to
// 206, which images() replaces with round masks.
constexpr TableShape shapes[] = {
    {3, 40, 40},  {42, 15, 22}, {24, 16, 16}, {20, 16, 36}, {5, 22, 24}, {16, 32, 24}, {1, 8, 9},
    {14, 64, 66}, {10, 16, 21}, {12, 16, 21}, {5, 16, 21},  {5, 16, 21}, {30, 11, 12}, {14, 14, 22},
    {1, 22, 22},  {1, 42, 42},  {1, 64, 64},  {1, 22, 22},  {1, 42, 42}, {1, 64, 64},
};

// A block of its own colour with a dark edge and a transparent corner, so a
// picture of the playfield shows where each thing went.
Bytes image(int width, int height, int seed) {
  Bytes b;
  // Each record starts with width minus one and height minus one, then width*height bytes row by
  // row.
  put16(b, width - 1);
  put16(b, height - 1);
  // The fill runs from 16 to 119; seed 10 gives 16 + 110 % 104 = 22.
  const uint8_t fill = uint8_t(16 + (seed * 11) % 104);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
      // Pixels (0,0), (1,0) and (0,1) are 0, the border is 8, the rest is the fill.
      b.push_back(x + y < 2 ? 0 : edge ? 8 : fill);
    }
  return b;
}

}  // namespace

Bytes archive(const std::vector<Member>& members) {
  // Bytes 0-3 hold the directory offset, patched once every member is placed; bytes 4-7 are the
  // fixed tag, so the first member starts at offset 8.
  Bytes b(8, 0);
  b[4] = 3, b[5] = 'I', b[6] = 'D', b[7] = 'F';
  std::vector<int32_t> positions;
  for (const Member& m : members) {
    positions.push_back(int32_t(b.size()));
    b.insert(b.end(), m.second.begin(), m.second.end());
  }
  // The directory is a 16-bit count, then 20 bytes for each member: the name length, the name
  // zero-padded to 13 bytes, a 32-bit offset and a 16-bit size.
  const int32_t directory = int32_t(b.size());
  b[0] = uint8_t(directory), b[1] = uint8_t(directory >> 8), b[2] = uint8_t(directory >> 16),
  b[3] = uint8_t(directory >> 24);
  put16(b, int(members.size()));
  for (size_t i = 0; i < members.size(); ++i) {
    const std::string& name = members[i].first;
    b.push_back(uint8_t(name.size()));
    for (int c = 0; c < 13; ++c) b.push_back(c < int(name.size()) ? uint8_t(name[size_t(c)]) : 0);
    put32(b, positions[i]);
    put16(b, int(members[i].second.size()));
  }
  return b;
}

Bytes font(int width, int height) {
  Bytes b;
  put16(b, width);
  put16(b, height);
  // Four header bytes, zero padding up to 16, then 256 glyphs of 16 row bytes each.
  b.resize(16 + 4096, 0);
  // Codes below 33, the space among them, stay blank; rows alternate 0xF8 and 0x7C, and a font
  // taller than 16 rows fills only 16.
  for (int c = 33; c < 256; ++c)
    for (int r = 0; r < height && r < 16; ++r) b[size_t(16 + 16 * c + r)] = uint8_t(0xF8 >> (r % 2));
  return b;
}

Bytes palette() {
  Bytes b(768);
  for (int i = 0; i < 128; ++i) {
    // 0-15 a grey ramp for the dialogs, then a wheel of hues.
    const int hue = (i * 37) % 96, light = 24 + (i % 5) * 8;
    int rgb[3] = {i * 4, i * 4, i * 4};
    // Entry 16 gets hue 16 and light 32, giving (32, 0, 32) in the lower half and (16, 0, 16) in
    // the upper.
    if (i >= 16)
      for (int c = 0; c < 3; ++c) {
        const int d = std::abs((hue + 32 * c) % 96 - 48);
        rgb[c] = std::min(63, light * d / 32);
      }
    for (int c = 0; c < 3; ++c) {
      b[size_t(3 * i + c)] = uint8_t(std::min(63, rgb[c]));
      // Entry i + 128 is entry i at half brightness.
      b[size_t(3 * (i + 128) + c)] = uint8_t(std::min(63, rgb[c]) / 2);
    }
  }
  return b;
}

Bytes worldMap() {
  // 288 x 192 tiles stored column by column, tile (tx, ty) at tx*192+ty; the border tiles are 1,
  // the rest 2.
  Bytes b(55296, 2);
  for (int tx = 0; tx < 288; ++tx)
    for (int ty = 0; ty < 192; ++ty)
      if (tx == 0 || ty == 0 || tx == 287 || ty == 191) b[size_t(tx * 192 + ty)] = 1;
  return b;
}

Bytes credits(uint16_t endPosition) {
  Bytes b(sizeof(ScrollerBuffer), 0);
  auto* credits = reinterpret_cast<ScrollerBuffer*>(b.data());
  // Glyph columns 0, 3 and 6 are 0 and the others 15; the text is blank apart from THE END in row
  // 2.
  for (auto& glyph : credits->font)
    for (auto& row : glyph)
      for (int x = 0; x < 8; ++x) row[x] = uint8_t(x % 3 ? 15 : 0);
  for (auto& row : credits->text) std::memset(row, ' ', sizeof row);
  std::memcpy(credits->text[2], "THE END", 7);
  // The end position is stored little-endian.
  credits->endPosition[0] = uint8_t(endPosition);
  credits->endPosition[1] = uint8_t(endPosition >> 8);
  return b;
}

std::vector<Member> gameMembers() {
  Bytes logo(64000);
  // A 320 x 200 logo of sixteen 20-pixel stripes in colours 16 to 31; column 45 is colour 18.
  for (size_t i = 0; i < logo.size(); ++i) logo[i] = uint8_t(i % 320 / 20 + 16);
  return {{"FONT1.FNT", font(5, 8)}, {"FONT2.FNT", font(5, 6)},   {"FONT3.FNT", font(6, 8)}, {"FONT4.FNT", font(9, 12)},
          {"NORMAL.PAL", palette()}, {"DEFAULT.PAL", palette()},  {"MAP.MAP", worldMap()},   {"TARVO.PAL", palette()},
          {"TARVO.IMG", logo},       {"CREDITS.SCR", credits(40)}};
}

// A round mask: `inside` within the circle, `outside` beyond it.
Bytes mask(int size, uint8_t inside, uint8_t outside) {
  Bytes b;
  put16(b, size - 1);
  put16(b, size - 1);
  // Doubling the pixel-centre offsets keeps the test in integers: a centre lies inside when it is
  // at most size/2 from the middle, so for size 22 the limit is 4*121 = 484 = 22 squared.
  const int r2 = size * size / 4;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const int dx = 2 * x + 1 - size, dy = 2 * y + 1 - size;
      b.push_back(dx * dx + dy * dy <= 4 * r2 ? inside : outside);
    }
  return b;
}

Bytes images(int records) {
  Bytes b;
  int n = 0;
  for (const TableShape& shape : shapes)
    for (int i = 0; i < shape.count && n < records; ++i, ++n) {
      // Records 201-203 become light masks (127 inside, 255 outside) and 204-206 dark masks (128
      // inside, 0 outside); masks are square, so the table height is ignored.
      const bool lightMask = n >= 201 && n < 204, darkMask = n >= 204;
      const Bytes one = lightMask  ? mask(shape.width, 127, 255)
                        : darkMask ? mask(shape.width, 128, 0)
                                   : image(shape.width, shape.height, n);
      // Each record is prefixed with its byte count; asking for fewer than 207 records stops
      // partway through a table.
      put16(b, int(one.size()));
      b.insert(b.end(), one.begin(), one.end());
    }
  return b;
}

void writeFile(const char* name, const Bytes& bytes) {
  std::ofstream(name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void writeGameFiles() {
  writeFile("VELLMOR.IDF", archive(gameMembers()));
  writeFile("VELLMOR.IMG", images());
  // Lines end in CRLF.
  std::ofstream("VELLMOR.TXT", std::ios::binary) << "How to play\r\n\r\nBring the chalice home.\r\n";
}

}  // namespace testData
