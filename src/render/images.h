// The sprite images: every picture of the game but the logo, the fonts and
// the panels. VELLMOR.IMG is read once at start-up into sixteen tables of
// fixed shape, and the blitters draw an image into the frame buffer or onto
// the screen.
#pragma once
#include <cstdint>

#include "resources/fileHelpers.h"

// The bytes as they lie in the file and in memory: width - 1 and height - 1,
// 16-bit little-endian each, then width x height pixels row after row. Each
// image has its own block of exactly 4 + width x height bytes.
struct Image {
  uint8_t size[4];
  // the pixels follow
};
static_assert(sizeof(Image) == 4);

int imageWidth(const Image& image);   // 1..65536
int imageHeight(const Image& image);  // 1..65536
const uint8_t* imagePixels(const Image& image);

// The tables, in the order VELLMOR.IMG fills them. A slot holds an image or
// nullptr; slots the file does not fill stay nullptr.
extern Image* portraitImages[3];
extern Image* heroImages[42];
extern Image* floorImages[24];
extern Image* wallImages[32];  // 0..19 loaded
extern Image* padImages[5];
extern Image* gateImages[16];
extern Image* trophyImage;
extern Image* dragonImages[16];  // 0..13 loaded
extern Image* fireImages[10];
extern Image* skeletonImages[12];
extern Image* batImages[5];
extern Image* crawlerImages[5];
extern Image* itemImages[48];      // 0..29 loaded: item kind k is slot k - 1
extern Image* decorImages[16];     // 0..13 loaded: item kind k is slot k - 400
extern Image* lightMaskImages[4];  // 1..3, by light level
extern Image* darkMaskImages[4];   // 1..3, by minus the light level

enum class ImageTable : uint8_t {
  portraits,
  hero,
  floors,
  walls,
  pads,
  gates,
  trophy,
  dragon,
  fire,
  skeleton,
  bat,
  crawler,
  items,
  decor,
  lightMasks,
  darkMasks,
};
constexpr int imageTableCount = 16;
constexpr int imageRecordCount = 207;  // records read from VELLMOR.IMG

// Each table's slots, first to last, and how many of them VELLMOR.IMG fills,
// from the first on; by ImageTable.
struct ImageTableShape {
  int first, last, loaded;
};
constexpr ImageTableShape imageTableShapes[imageTableCount] = {
    {0, 2, 3},  {0, 41, 42}, {0, 23, 24}, {0, 31, 20}, {0, 4, 5},   {0, 15, 16}, {0, 0, 1}, {0, 15, 14},
    {0, 9, 10}, {0, 11, 12}, {0, 4, 5},   {0, 4, 5},   {0, 47, 30}, {0, 15, 14}, {1, 3, 3}, {1, 3, 3},
};

// drawSprite draws nothing wider or taller than this.
constexpr int spriteMaxWidth = 100;
constexpr int spriteMaxHeight = 70;

// The image in a table's slot; nullptr for an empty slot or one the table
// does not have (the trophy's one slot is 0, the masks' are 1..3).
const Image* imageAt(ImageTable table, int slot);
// The items' pictures: kind k (1..30) is slot k - 1 of ImageTable::items.
constexpr int itemPictureSlot(int kind) { return kind - 1; }
// How many times imageAt found no image: a thing whose picture is missing
// from the data, or an index outside its table. The soak test watches it.
extern uint32_t missedImageLookups;

void loadAllImages();
// Counts every load and release of the images: a picture made from them
// and kept is stale once it changes.
extern uint32_t imageGeneration;
// Gives back every image's block and empties every slot (a block that sits in
// two slots is given back once).
void freeAllImages();
// The next record of the file into a new block, stored in `slot`.
void loadImage(FileHandle file, Image*& slot);

// Frame buffer, rows cut to 0..199, no image or h > 70 or w > 100 draws
// nothing. Pixels 0 and 128..255 are transparent, 48..127 take the shift,
// and a non-zero `dark` sets bit 7 of what is written.
void drawSprite(int16_t x, int16_t y, const Image* image, uint8_t shift, uint8_t dark);
// The same, only the image's rows that land on the picture's rows top..bottom.
void drawSpriteRows(int16_t x, int16_t y, const Image* image, uint8_t shift, uint8_t dark, int top, int bottom);
// Every pixel is a mask combined with the frame buffer; rows cut to 0..199.
void orImage(int16_t x, int16_t y, const Image* image);
void andImage(int16_t x, int16_t y, const Image* image);
// Frame buffer, pixel 0 transparent, no row cut: the callers keep the image
// on the picture.
void putImage(int16_t x, int16_t y, const Image* image);
void putImageShifted(int16_t x, int16_t y, const Image* image, uint8_t shift);
// The screen, every pixel copied.
void putImageOnScreen(int16_t x, int16_t y, const Image* image);
