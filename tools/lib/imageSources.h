// The sprite images: one text file per image table (a legend, then each
// image as rows of characters) and VELLMOR.IMG, the tables' images in the
// game's load order, each record a length word and the image.
#pragma once
#include "lib/sourceText.h"
#include "render/images.h"

enum class PixelRule : uint8_t {
  any,        // drawn whole: portraits, the trophy
  sprite,     // drawn by drawSprite: 128..255 would vanish, so refused
  lightMask,  // ANDed: 127 lights a pixel, 255 leaves it
  darkMask,   // ORed: 128 darkens a pixel, 0 leaves it
};

struct ImageTableSource {
  const char* name;  // assets/images/<name>.txt
  ImageTable table;
  PixelRule rule;
  // The slots the source fills, as the game loads them.
  constexpr int firstSlot() const { return imageTableShapes[int(table)].first; }
  constexpr int count() const { return imageTableShapes[int(table)].loaded; }
};

constexpr int imageTableSourceCount = imageTableCount;
extern const ImageTableSource imageTableSources[imageTableSourceCount];

struct SourceImage {
  int slot = 0;
  std::string name;
  int width = 0, height = 0;
  Bytes pixels;  // row after row
};

// The table's images in slot order, every loaded slot exactly once.
bool parseImageTable(const SourceFile& file, const ImageTableSource& table, std::vector<SourceImage>& images,
                     std::string& error);

// The image as the game keeps it: width - 1, height - 1, the pixels.
Bytes imageBytes(const SourceImage& image);
// Its record in VELLMOR.IMG: the length word, then the image.
void appendImageRecord(const SourceImage& image, Bytes& stream);
