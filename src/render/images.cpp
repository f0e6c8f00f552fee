#include "render/images.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "platform/display.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "render/bgi.h"
#include "render/frameBuffer.h"
#include "render/palettes.h"
#include "resources/fatalError.h"
#include "resources/formatting.h"

Image* portraitImages[3];
Image* heroImages[42];
Image* floorImages[24];
Image* wallImages[32];
Image* padImages[5];
Image* gateImages[16];
Image* trophyImage;
Image* dragonImages[16];
Image* fireImages[10];
Image* skeletonImages[12];
Image* batImages[5];
Image* crawlerImages[5];
Image* itemImages[48];
Image* decorImages[16];
Image* lightMaskImages[4];
Image* darkMaskImages[4];

int imageWidth(const Image& image) { return (image.size[0] | image.size[1] << 8) + 1; }
int imageHeight(const Image& image) { return (image.size[2] | image.size[3] << 8) + 1; }
const uint8_t* imagePixels(const Image& image) { return reinterpret_cast<const uint8_t*>(&image) + sizeof(Image); }

namespace {

// A table's array, the slots it has and how many of them the file fills,
// from the lowest up.
struct TableShape {
  Image** slots;
  int first, last, loaded;
};

constexpr Image** slotsOf[imageTableCount] = {
    portraitImages, heroImages,   floorImages,     wallImages,     padImages, gateImages,
    &trophyImage,   dragonImages, fireImages,      skeletonImages, batImages, crawlerImages,
    itemImages,     decorImages,  lightMaskImages, darkMaskImages,
};

constexpr auto tableShapes = [] {
  std::array<TableShape, imageTableCount> shapes{};
  for (int t = 0; t < imageTableCount; ++t)
    shapes[size_t(t)] = {slotsOf[t], imageTableShapes[t].first, imageTableShapes[t].last, imageTableShapes[t].loaded};
  return shapes;
}();

constexpr int recordsLoaded() {
  int n = 0;
  for (const ImageTableShape& shape : imageTableShapes) n += shape.loaded;
  return n;
}
static_assert(recordsLoaded() == imageRecordCount);

constexpr int pictureWidth = platform::screenWidth;
constexpr int pictureHeight = platform::screenHeight;

[[noreturn]] void abnormalEnd() { fatalError("Could not load image, abnormal end of file encountered."); }

[[noreturn]] void outOfMemory(uint16_t length) {
  fatalError(Text("Insufficient memory (") + intToText(length) + Text("/") +
             intToText(int32_t(platform::largestFreeBlock())) + Text("). MemFree: ") +
             intToText(int32_t(platform::totalFreeMemory())));
}

// A block shorter than its width and height say would let the blitters read
// past it, so such a record is dropped and its slot stays empty.
bool holdsItsPixels(const Image& image, uint16_t length) {
  return length >= sizeof(Image) &&
         uint64_t(imageWidth(image)) * uint64_t(imageHeight(image)) <= uint64_t(length - sizeof(Image));
}

// Combines each image row with the target, cut to the rows first..last of
// the image and to the target's bytes. A row is not cut at the picture's
// sides: what sticks out lands in the neighbouring row.
// One row, sixteen pixels at a time through a copy of its own: with no
// question of the image and the picture overlapping, the compiler does the
// sixteen in a few vector steps. (A tile's row is one such step.) A row
// longer than sixteen ends with the last sixteen, partly done again: every
// blend here gives the same pixel done twice as once (what it writes comes
// from the image's pixel, or is an OR or AND with it).
template <typename Blend>
inline void blendSixteen(uint8_t* to, const uint8_t* from, Blend blend) {
  uint8_t target[16], source[16];
  std::memcpy(target, to, 16);
  std::memcpy(source, from, 16);
  for (int i = 0; i < 16; ++i) blend(target[i], source[i]);
  std::memcpy(to, target, 16);
}

template <typename Blend>
inline void blendRow(uint8_t* to, const uint8_t* from, int count, Blend blend) {
  if (count < 16) {
    for (int c = 0; c < count; ++c) blend(to[c], from[c]);
    return;
  }
  int c = 0;
  for (; c + 16 <= count; c += 16) blendSixteen(to + c, from + c, blend);
  if (c < count) blendSixteen(to + count - 16, from + count - 16, blend);
}

template <typename Blend>
void blendRows(int16_t x, int16_t y, const Image& image, int firstRow, int lastRow, uint8_t* target, int targetBytes,
               Blend blend) {
  const int w = imageWidth(image);
  const uint8_t* pixels = imagePixels(image);
  const int firstStart = (y + firstRow) * pictureWidth + x, lastStart = (y + lastRow) * pictureWidth + x;
  if (firstRow <= lastRow && firstStart >= 0 && lastStart + w <= targetBytes) {  // the usual case: it all lands
    uint8_t* to = target + firstStart;
    const uint8_t* from = pixels + size_t(firstRow) * size_t(w);
    for (int r = firstRow; r <= lastRow; ++r, to += pictureWidth, from += w) blendRow(to, from, w, blend);
    return;
  }
  for (int r = firstRow; r <= lastRow; ++r) {
    const int rowStart = (y + r) * pictureWidth + x;
    const uint8_t* from = pixels + size_t(r) * size_t(w);
    const int first = std::max(0, -rowStart), last = std::min(w - 1, targetBytes - 1 - rowStart);
    if (first <= last) blendRow(target + rowStart + first, from + first, last - first + 1, blend);
  }
}

// The rows of the image that fall on the picture's rows top..bottom (within 0..199).
template <typename Blend>
void blendOnPicture(int16_t x, int16_t y, const Image& image, Blend blend, int top = 0,
                    int bottom = pictureHeight - 1) {
  const int firstRow = std::max({0, -y, top - y});
  const int lastRow = std::min({imageHeight(image) - 1, pictureHeight - 1 - y, bottom - y});
  blendRows(x, y, image, firstRow, lastRow, frameBuffer, frameBufferSize, blend);
}

template <typename Blend>
void blendWhole(int16_t x, int16_t y, const Image& image, uint8_t* target, int targetBytes, Blend blend) {
  blendRows(x, y, image, 0, imageHeight(image) - 1, target, targetBytes, blend);
}

}  // namespace

uint32_t missedImageLookups = 0;

const Image* imageAt(ImageTable table, int slot) {
  const auto index = size_t(table);
  const TableShape* shape = index < size_t(imageTableCount) ? &tableShapes[index] : nullptr;
  const Image* image = shape && slot >= shape->first && slot <= shape->last ? shape->slots[slot] : nullptr;
  if (!image) ++missedImageLookups;
  return image;
}

uint32_t imageGeneration = 0;

void loadAllImages() {
  ++imageGeneration;
  flushKeys();
  for (const TableShape& shape : tableShapes)
    for (int slot = shape.first; slot <= shape.last; ++slot) shape.slots[slot] = nullptr;
  // Without the file there is nothing to play with; stop before reading.
  const FileHandle file = openForRead("VELLMOR.IMG");
  if (file == platform::badHandle) fatalError("Could not open file \"VELLMOR.IMG\"!");
  for (const TableShape& shape : tableShapes)
    for (int slot = shape.first; slot < shape.first + shape.loaded; ++slot) loadImage(file, shape.slots[slot]);
  closeFile(file);
  ClearDevice();
  workingPalette = defaultPalette;
  setPalette(workingPalette);
}

void freeAllImages() {
  ++imageGeneration;
  for (const TableShape& shape : tableShapes)
    for (int slot = shape.first; slot <= shape.last; ++slot) {
      Image* const block = shape.slots[slot];
      if (!block) continue;
      for (const TableShape& other : tableShapes)
        for (int s = other.first; s <= other.last; ++s)
          if (other.slots[s] == block) other.slots[s] = nullptr;
      platform::freeBlock(block);
    }
}

void loadImage(FileHandle file, Image*& slot) {
  uint8_t word[2] = {0, 0};
  uint16_t count = 2;
  readBlock(file, word, count);
  if (count < 2) abnormalEnd();
  const uint16_t length = uint16_t(word[0] | word[1] << 8);
  if (length > platform::largestFreeBlock()) outOfMemory(length);
  auto* block = static_cast<Image*>(platform::allocateBlock(length));
  if (!block) outOfMemory(length);
  count = length;
  readBlock(file, block, count);
  if (count < length) {
    platform::freeBlock(block);
    abnormalEnd();
  }
  if (holdsItsPixels(*block, length)) {
    slot = block;
  } else {
    platform::freeBlock(block);
    slot = nullptr;
  }
}

void drawSpriteRows(int16_t x, int16_t y, const Image* image, uint8_t shift, uint8_t dark, int top, int bottom) {
  if (!image || imageHeight(*image) > spriteMaxHeight || imageWidth(*image) > spriteMaxWidth) return;
  const uint8_t darkBit = dark ? 128 : 0;
  // Pixels 0 and 128..255 are see-through; 48 and up take the colour shift.
  // Written as selects with no branch, so the compiler can do a row's
  // pixels many at a time.
  blendOnPicture(
      x, y, *image,
      [shift, darkBit](uint8_t& to, uint8_t p) {
        const uint8_t drawn = uint8_t(p + (p >= 48 ? shift : 0)) | darkBit;
        to = uint8_t(p - 1) < 127 ? drawn : to;
      },
      top, bottom);
}

void drawSprite(int16_t x, int16_t y, const Image* image, uint8_t shift, uint8_t dark) {
  drawSpriteRows(x, y, image, shift, dark, 0, pictureHeight - 1);
}

void orImage(int16_t x, int16_t y, const Image* image) {
  if (image) blendOnPicture(x, y, *image, [](uint8_t& to, uint8_t p) { to |= p; });
}

void andImage(int16_t x, int16_t y, const Image* image) {
  if (image) blendOnPicture(x, y, *image, [](uint8_t& to, uint8_t p) { to &= p; });
}

void putImage(int16_t x, int16_t y, const Image* image) {
  if (!image) return;
  blendWhole(x, y, *image, frameBuffer, frameBufferSize, [](uint8_t& to, uint8_t p) {
    if (p) to = p;
  });
}

void putImageShifted(int16_t x, int16_t y, const Image* image, uint8_t shift) {
  if (!image) return;
  blendWhole(x, y, *image, frameBuffer, frameBufferSize, [shift](uint8_t& to, uint8_t p) {
    if (p) to = uint8_t(p + shift);
  });
}

void putImageOnScreen(int16_t x, int16_t y, const Image* image) {
  if (image) blendWhole(x, y, *image, screen, platform::screenBytes, [](uint8_t& to, uint8_t p) { to = p; });
}
