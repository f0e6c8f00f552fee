// Bitmap fonts as text art ("width", "height", then "glyph <code> [char]"
// and its rows of '#' set and '.' clear) and the game's 4112-byte .FNT form.
#pragma once
#include <array>

#include "lib/sourceText.h"

constexpr int fontFileBytes = 4112;
constexpr int glyphMaxColumns = 8;  // drawn from each glyph row byte
constexpr int glyphMaxRows = 16;

struct FontSource {
  int width = 0;   // the advance from one character to the next
  int height = 0;  // the rows drawn
  // Row r of character c; bit 7 is the leftmost pixel.
  std::array<std::array<uint8_t, glyphMaxRows>, 256> glyphs{};
};

// Glyph rows hold min(width, 8) characters; glyphs not given stay empty.
bool parseFont(const SourceFile& file, FontSource& font, std::string& error);
Bytes fontFile(const FontSource& font);
bool glyphPixel(const FontSource& font, int code, int column, int row);
