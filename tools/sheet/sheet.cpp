/*
 * Draws contact sheets of the game's data as PNG files, with the game's own loaders and blitters.
 * loadSheetData changes into the data folder, starts the headless platform, opens the archive and
 * reads fonts, palettes and images into the game's globals. Each sheet then draws into the shared
 * frame buffer or into its own pixel array and hands it to Output::save, which enlarges it and
 * records the path. writeSheets runs the sheets in a fixed order, stops at the first write that
 * fails and closes the archive at the end.
 */
#include "sheet/sheet.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "lib/credits.h"
#include "lib/imageSources.h"
#include "lib/logo.h"
#include "lib/worldMap.h"
#include "platform/headless/headless.h"
#include "platform/memory.h"
#include "platform/png.h"
#include "render/frameBuffer.h"
#include "render/images.h"
#include "render/palettes.h"
#include "resources/archive.h"
#include "resources/fileHelpers.h"
#include "ui/fonts.h"
#include "view/playfield.h"
#include "world/worldState.h"

namespace {

// savePage reads pageWidth by pageHeight pixels straight from frameBuffer, so these must not
// exceed its size.
constexpr int pageWidth = 320, pageHeight = 200;
constexpr uint8_t pageColour = 8, headingColour = 14, labelColour = 15;
constexpr int16_t headingFont = 1, labelFont = 2;

struct Output {
  std::string dir;
  int scale;
  // References to the caller's list and string, so the paths written and any failure reach
  // writeSheets' caller directly.
  std::vector<std::string>& written;
  std::string& error;

  // The picture blown up `scale` times, so the pixels can be judged.
  bool save(const std::string& name, const uint8_t* pixels, int width, int height, const uint8_t* palette) {
    // Output pixel (x, y) takes source pixel (x / scale, y / scale): at scale 2 a 320 by 200 page
    // becomes 640 by 400, each pixel a 2 by 2 block.
    std::vector<uint8_t> big(size_t(width * scale) * size_t(height * scale));
    for (int y = 0; y < height * scale; ++y)
      for (int x = 0; x < width * scale; ++x)
        big[size_t(y * width * scale + x)] = pixels[size_t(y / scale * width + x / scale)];
    const std::string path = (std::filesystem::path(dir) / name).string();
    if (!platform::writeIndexedPng(path.c_str(), big.data(), width * scale, height * scale, palette)) {
      error = path + ": cannot be written";
      return false;
    }
    written.push_back(path);
    return true;
  }

  bool savePage(const std::string& name, const Palette& palette) {
    return save(name, frameBuffer, pageWidth, pageHeight, palette.rgb);
  }
};

// Width is the length times the font's width, one fixed width for every character; fontSlots must
// be filled by loadSheetData first.
int textWidth(const std::string& text, int16_t slot) { return int(text.size()) * fontWidth(*fontSlots[slot]); }
int textHeight(int16_t slot) { return fontHeight(*fontSlots[slot]); }

void label(int x, int y, const std::string& text, uint8_t colour, int16_t slot) {
  drawTextToBuffer(int16_t(x), int16_t(y), text.c_str(), colour, slot);
}

// One picture on a page: an image drawn the way the game draws it, or a
// heading that starts a new row.
struct Cell {
  // Null for headings, which are never passed to drawCell.
  const Image* image = nullptr;
  PixelRule rule = PixelRule::sprite;
  // shift goes to the blitter; dark is 1 only on the images-dark sheet and is used only by the
  // sprite rule.
  uint8_t shift = 0, dark = 0;
  std::string caption;
  bool heading = false;
};

void drawCell(const Cell& cell, int x, int y) {
  const int w = imageWidth(*cell.image), h = imageHeight(*cell.image);
  // Each table's rule picks the blitter: the two mask rules fill the image's rectangle first and
  // then AND or OR the image onto it, while sprite and any draw with the cell's shift.
  switch (cell.rule) {
    case PixelRule::sprite: drawSprite(int16_t(x), int16_t(y), cell.image, cell.shift, cell.dark); break;
    case PixelRule::any: putImageShifted(int16_t(x), int16_t(y), cell.image, cell.shift); break;
    case PixelRule::lightMask:  // over dark stone, as the circle lights a dark room
      fillRect(int16_t(x), int16_t(y), int16_t(x + w - 1), int16_t(y + h - 1), 20 | 128);
      andImage(int16_t(x), int16_t(y), cell.image);
      break;
    case PixelRule::darkMask:
      fillRect(int16_t(x), int16_t(y), int16_t(x + w - 1), int16_t(y + h - 1), 20);
      orImage(int16_t(x), int16_t(y), cell.image);
      break;
  }
}

// Lays the cells out in rows, page after page: <name>-1.png, <name>-2.png...
bool writePages(Output& out, const std::string& name, const std::vector<Cell>& cells) {
  // (x, y) is the next free place, with margins of 2; rowHeight is the tallest cell in the current
  // row and moves y down when the row ends.
  int page = 0, x = 2, y = 2, rowHeight = 0;
  const int captionHeight = textHeight(labelFont) + 1;
  // Pages are numbered from 1, and each saves the frame buffer as it stands.
  auto flush = [&]() {
    ++page;
    return out.savePage(name + "-" + std::to_string(page) + ".png", defaultPalette);
  };
  fillRect(0, 0, pageWidth - 1, pageHeight - 1, pageColour);
  for (const Cell& cell : cells) {
    // A cell is the wider of its image and its caption plus a 4-pixel gap; a heading is its text
    // plus 6.
    const int w = cell.heading ? textWidth(cell.caption, headingFont) + 6
                               : std::max(imageWidth(*cell.image), textWidth(cell.caption, labelFont)) + 4;
    const int h = cell.heading ? textHeight(headingFont) + 2 : imageHeight(*cell.image) + captionHeight + 3;
    // A heading starts a new row unless it is already at a row's start, and a cell that would pass
    // the right edge wraps.
    if ((cell.heading && x > 2) || x + w > pageWidth) {
      x = 2;
      y += rowHeight;
      rowHeight = 0;
    }
    // A new page starts only when something is already on this one (y > 2), so a cell taller than
    // a page is drawn on a fresh page instead of starting page after page.
    if (y + h > pageHeight && y > 2) {
      if (!flush()) return false;
      fillRect(0, 0, pageWidth - 1, pageHeight - 1, pageColour);
      x = y = 2;
      rowHeight = 0;
    }
    if (cell.heading) {
      label(x, y + 1, cell.caption, headingColour, headingFont);
    } else {
      drawCell(cell, x, y);
      label(x, y + imageHeight(*cell.image) + 1, cell.caption, labelColour, labelFont);
    }
    x += w;
    rowHeight = std::max(rowHeight, h);
  }
  // The last page is always saved; an empty list of cells still gives one blank page.
  return flush();
}

// Each table gets a heading cell, then one cell for each slot imageAt yields, captioned with the
// slot number; empty slots are left out.
std::vector<Cell> imageCells(uint8_t dark) {
  std::vector<Cell> cells;
  for (int t = 0; t < imageTableSourceCount; ++t) {
    const ImageTableSource& table = imageTableSources[t];
    cells.push_back(Cell{nullptr, table.rule, 0, 0, table.name, true});
    for (int slot = table.firstSlot(); slot < table.firstSlot() + table.count(); ++slot)
      if (const Image* image = imageAt(ImageTable(t), slot))
        cells.push_back(Cell{image, table.rule, 0, dark, std::to_string(slot), false});
  }
  return cells;
}

// The things that take a colour shift, in every colour the game gives them.
std::vector<Cell> colourCells() {
  std::vector<Cell> cells;
  // The heading is followed by the same image once for each shift, captioned with the shift; with
  // no image, only the heading appears.
  auto add = [&](const char* heading, ImageTable table, int slot, std::initializer_list<int> shifts) {
    cells.push_back(Cell{nullptr, PixelRule::sprite, 0, 0, heading, true});
    if (const Image* image = imageAt(table, slot))
      for (int shift : shifts)
        cells.push_back(Cell{image, PixelRule::sprite, uint8_t(shift), 0, std::to_string(shift), false});
  };
  add("hero", ImageTable::hero, 13, {0, 8, 16, 24, 32, 40, 48, 56, 64});
  add("gates", ImageTable::gates, 0, {148, 0, 8, 16, 24, 32, 40, 48, 56, 64, 232});
  add("dragons", ImageTable::dragon, 0, {240, 248, 0, 8, 16, 24, 32, 40, 48, 56, 224});
  add("trophies", ImageTable::trophy, 0, {240, 248, 0, 8, 16, 24, 32, 40, 48, 56, 224});
  cells.push_back(Cell{nullptr, PixelRule::sprite, 0, 0, "keys 1-11", true});
  // Item slots 0 to 10, captioned 1 to 11 to match the heading.
  for (int slot = 0; slot < 11; ++slot)
    if (const Image* image = imageAt(ImageTable::items, slot))
      cells.push_back(Cell{image, PixelRule::sprite, 0, 0, std::to_string(slot + 1), false});
  return cells;
}

// Characters first to last inclusive: 33 to 64 gives the 32 characters from '!' to '@'.
std::string codeRange(int first, int last) {
  std::string text;
  for (int c = first; c <= last; ++c) text += char(c);
  return text;
}

// The printable characters in a grid of cells, then sample lines drawn as the
// game draws them, one in a well as wide as the message boxes'.
bool writeFontSheet(Output& out, int16_t slot) {
  const Font& font = *fontSlots[slot];
  const int w = fontWidth(font), h = fontHeight(font);
  fillRect(0, 0, pageWidth - 1, pageHeight - 1, 1);
  label(4, 3, "FONT" + std::to_string(slot) + ".FNT  " + std::to_string(w) + " x " + std::to_string(h), 14, 1);
  const int cellW = std::max(w, 8) + 3, cellH = h + 3, top = 16;
  for (int code = 32; code < 128; ++code) {
    // Codes 32 to 127 fill six rows of 16: code 65 sits at column 1 (65 % 16) and row 2 (65 / 16 -
    // 2).
    const int x = 4 + (code % 16) * cellW, y = top + (code / 16 - 2) * cellH;
    fillRect(int16_t(x), int16_t(y), int16_t(x + w - 1), int16_t(y + h - 1), 8);
    label(x, y, std::string(1, char(code)), 15, slot);
  }
  // The samples start 4 pixels below the six rows of glyphs.
  int y = top + 6 * cellH + 4;
  const std::string samples[] = {"The quick brown fox jumps over the lazy dog.",
                                 "THE CHALICE WAITS, HERO! (1991) 0123456789", codeRange(33, 64)};
  for (const std::string& sample : samples) {
    label(4, y, sample, 11, slot);
    y += h + 2;
  }
  fillRect(4, int16_t(y), 4 + 265 - 1, int16_t(y + h + 1), 0);  // the message boxes' well, 265 wide
  label(5, y + 1, "Just as death was about to befall you, the shield's", 11, slot);
  return out.savePage("font" + std::to_string(slot) + ".png", defaultPalette);
}

// The credits' colour font, both styles, and the whole text as it rolls by.
bool writeCreditsSheets(Output& out, const Bytes& credits) {
  std::vector<uint8_t> page(size_t(pageWidth) * pageHeight, 0);
  for (int style = 0; style < 2; ++style)
    for (int code = 32; code < 128; ++code) {
      // Two styles side by side, 156 pixels apart, each a 16 by 6 grid of 8 by 16 glyphs with one
      // pixel between them; style 1 uses the code with bit 7 set.
      const int x = 4 + style * 156 + (code % 16) * 9, y = 4 + (code / 16 - 2) * 17;
      // A glyph is 16 rows of 8 bytes in the credits data, copied one row at a time.
      for (int r = 0; r < 16; ++r)
        std::memcpy(&page[size_t((y + r) * pageWidth + x)],
                    &credits[creditsGlyphOffset(code | style << 7) + size_t(r * 8)], 8);
    }
  if (!out.save("credits-font.png", page.data(), pageWidth, pageHeight, normalPalette.rgb)) return false;
  // Trailing blank rows are left off the roll by finding the last row with any non-space
  // character; if every row is blank, one row is still drawn.
  int lastRow = creditsLeadRows;
  for (int row = creditsLeadRows; row < creditsRows; ++row)
    for (int k = 0; k < creditsColumns; ++k)
      if (credits[creditsTextOffset(row) + size_t(k)] != ' ') lastRow = row;
  const int rows = lastRow - creditsLeadRows + 1;
  // One 16-pixel band for each text row, each character an 8-pixel column, so creditsColumns times
  // 8 must fit within pageWidth.
  std::vector<uint8_t> roll(size_t(pageWidth) * 16 * size_t(rows), 0);
  for (int row = 0; row < rows; ++row)
    for (int k = 0; k < creditsColumns; ++k) {
      const uint8_t code = credits[creditsTextOffset(creditsLeadRows + row) + size_t(k)];
      for (int r = 0; r < 16; ++r)
        std::memcpy(&roll[size_t(row * 16 + r) * pageWidth + size_t(k) * 8],
                    &credits[creditsGlyphOffset(code) + size_t(r * 8)], 8);
    }
  return out.save("credits.png", roll.data(), pageWidth, 16 * rows, normalPalette.rgb);
}

bool writeLogo(Output& out) {
  Palette palette{};
  std::vector<uint8_t> picture(size_t(logoWidth) * logoHeight, 0);
  // The logo's palette and picture come straight from their archive members.
  readMember(gameArchive, "TARVO.PAL", palette.rgb, sizeof palette.rgb);
  readMember(gameArchive, "TARVO.IMG", picture.data(), uint16_t(picture.size()));
  return out.save("logo.png", picture.data(), logoWidth, logoHeight, palette.rgb);
}

// 256 swatches of 12 x 12, index i at column i mod 16, row i div 16.
bool writePalette(Output& out, const std::string& name, const Palette& palette) {
  // Pixel (x, y) lies in block (x / 12, y / 12) and holds row * 16 + column: pixel (30, 15) is in
  // block (2, 1), index 18.
  std::vector<uint8_t> swatches(size_t(16 * 12) * 16 * 12);
  for (int y = 0; y < 16 * 12; ++y)
    for (int x = 0; x < 16 * 12; ++x) swatches[size_t(y * 16 * 12 + x)] = uint8_t((y / 12) * 16 + x / 12);
  return out.save(name, swatches.data(), 16 * 12, 16 * 12, palette.rgb);
}

// The most used colour of an image other than 0: a tile in one pixel.
uint8_t usualColour(const Image* image) {
  // A missing image gives colour 0.
  if (!image) return 0;
  int counts[256] = {};
  const int n = imageWidth(*image) * imageHeight(*image);
  for (int i = 0; i < n; ++i) ++counts[imagePixels(*image)[i]];
  // Colour 0 is dropped before the pick, so it wins only when nothing else is present; ties go to
  // the lowest index, since max_element keeps the first.
  counts[0] = 0;
  return uint8_t(std::max_element(counts, counts + 256) - counts);
}

// The world at two pixels a tile, each tile in the usual colour of its
// picture (dark forms for dark tiles), the rooms' edges in black.
bool writeMap(Output& out) {
  std::vector<uint8_t> map(mapBytes, 0);
  readMember(gameArchive, "MAP.MAP", map.data(), uint16_t(map.size()));
  // A map that cannot be read is skipped without failing the run.
  if (archiveStatus != 0) return true;
  std::vector<uint8_t> picture(size_t(mapColumns) * 2 * mapRows * 2);
  for (int tx = 0; tx < mapColumns; ++tx)
    for (int ty = 0; ty < mapRows; ++ty) {
      // The tile byte's class picks a look, and that look's first picture, from the walls or
      // floors table, gives the colour.
      const uint8_t c = tileClass(map[mapOffset(tx, ty)]);
      const TileLook& look = tileLooks[c];
      uint8_t colour = usualColour(imageAt(look.wall ? ImageTable::walls : ImageTable::floors, look.firstPicture));
      // Bit 7 marks the dark form: colour 20 becomes 148.
      if (isDark(c)) colour |= 128;
      // Each tile covers a 2 by 2 block, and k runs over its four pixels.
      for (int k = 0; k < 4; ++k) {
        const int x = tx * 2 + k % 2, y = ty * 2 + k / 2;
        // Every 36th column and 24th row, 18 and 12 tiles at two pixels a tile, becomes a black
        // room edge.
        const bool edge = (x % 36 == 0) || (y % 24 == 0);
        picture[size_t(y * mapColumns * 2 + x)] = edge ? 0 : colour;
      }
    }
  return out.save("map.png", picture.data(), mapColumns * 2, mapRows * 2, defaultPalette.rgb);
}

}  // namespace

bool loadSheetData(const std::string& dataDir, std::string& error) {
  std::error_code failed;
  // The game's loaders open files by bare name, such as "VELLMOR.IDF", so the process's working
  // folder becomes the data folder for the rest of the run.
  std::filesystem::current_path(dataDir, failed);
  if (failed) {
    error = dataDir + ": no such folder";
    return false;
  }
  // The platform and the game's systems are started before any game data is read.
  headless::start();
  platform::setMemoryBudget(8 * 1024 * 1024);
  initFrameBuffer();
  initFileHelpers();
  initFonts();
  initArchive();
  openArchive(gameArchive, "VELLMOR.IDF");
  if (archiveStatus != 0) {
    error = dataDir + "/VELLMOR.IDF: cannot be opened as an archive";
    return false;
  }
  // The fonts live in a static array so the pointers in fontSlots stay valid after return; slots 1
  // to 4 are used.
  fontCount = 4;
  static Font fonts[5];
  for (int16_t slot = 1; slot <= 4; ++slot) {
    fontSlots[slot] = &fonts[slot];
    readMember(gameArchive, ("FONT" + std::to_string(slot) + ".FNT").c_str(), fontSlots[slot], fontFileSize);
    // A failed read, or a font fontUsable rejects, stops loading before any image is read.
    if (archiveStatus != 0 || !fontUsable(*fontSlots[slot])) {
      error = dataDir + "/VELLMOR.IDF: FONT" + std::to_string(slot) + ".FNT is missing or damaged";
      return false;
    }
  }
  readMember(gameArchive, "DEFAULT.PAL", defaultPalette.rgb, sizeof defaultPalette.rgb);
  readMember(gameArchive, "NORMAL.PAL", normalPalette.rgb, sizeof normalPalette.rgb);
  // All images are loaded into the game's tables, which imageAt reads later.
  loadAllImages();
  return true;
}

bool writeSheets(const std::string& dataDir, const std::string& outDir, int scale, std::vector<std::string>& written,
                 std::string& error) {
  if (!loadSheetData(dataDir, error)) return false;
  Output out{outDir, scale, written, error};
  // Sized to creditsFileBytes before reading, since writeCreditsSheets indexes it with the credits
  // layout's offsets.
  Bytes credits(creditsFileBytes, 0);
  readMember(gameArchive, "CREDITS.SCR", credits.data(), uint16_t(credits.size()));
  bool ok = writePages(out, "images", imageCells(0)) && writePages(out, "images-dark", imageCells(1)) &&
            writePages(out, "colours", colourCells());
  // ok gates each font sheet, so nothing more is written after the first failure.
  for (int16_t slot = 1; ok && slot <= 4; ++slot) ok = writeFontSheet(out, slot);
  ok = ok && writeCreditsSheets(out, credits) && writeLogo(out) &&
       writePalette(out, "palette-default.png", defaultPalette) &&
       writePalette(out, "palette-normal.png", normalPalette) && writeMap(out);
  // Closed whether or not the sheets succeeded.
  closeArchive(gameArchive);
  return ok;
}
