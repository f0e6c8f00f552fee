/*
 * Reads the text-art font source and writes the game's .FNT bytes. parseFont takes the width and
 * height headers in that order, then glyph blocks: each is a "glyph" line followed by exactly
 * height rows, which parseGlyphRows turns into one byte per row. fontFile lays the result out as a
 * 16-byte header and 256 glyphs of 16 bytes. glyphPixel reads single pixels back for the painters
 * that draw with the font.
 */
#include "lib/fontSource.h"

#include <algorithm>

namespace {

bool parseHeader(const SourceFile& file, size_t& i, const char* key, long max, long& value, std::string& error) {
  // Blank and comment lines before a header are skipped. When the file ends first, the error
  // points at its last line.
  for (; i < file.lines.size() && isBlankOrComment(file.lines[i]); ++i) {}
  const std::vector<std::string> words = i < file.lines.size() ? wordsOf(file.lines[i]) : std::vector<std::string>{};
  if (words.size() != 2 || words[0] != key)
    return refuse(error, file, std::min(i, file.lines.empty() ? 0 : file.lines.size() - 1),
                  std::string("expected \"") + key + " <number>\"");
  // parseNumber caps the value at 99 first, and then the key's own 1..max range applies.
  if (!parseNumber(words[1], 99, value) || value < 1 || value > max)
    return refuse(error, file, i, std::string(key) + " " + words[1] + " is outside 1.." + std::to_string(max));
  ++i;
  return true;
}

bool parseGlyphRows(const SourceFile& file, size_t& i, int code, FontSource& font, std::string& error) {
  // A font wider than 8 still draws only 8 columns, so its rows must then be exactly 8 characters.
  const int columns = std::min(font.width, glyphMaxColumns);
  for (int r = 0; r < font.height; ++r, ++i) {
    if (i >= file.lines.size())
      return refuse(error, file, i - 1, "glyph " + std::to_string(code) + " has too few rows");
    const std::string row = trimmed(file.lines[i]);
    if (int(row.size()) > glyphMaxColumns)
      return refuse(error, file, i, "glyph row is " + std::to_string(row.size()) + " wide: a glyph is at most 8 x 16");
    if (int(row.size()) != columns)
      return refuse(error, file, i,
                    "glyph row is " + std::to_string(row.size()) + " wide, not " + std::to_string(columns));
    uint8_t bits = 0;
    for (int c = 0; c < columns; ++c) {
      // Column c sets bit 7 - c, so "#.#" gives 0xA0.
      if (row[size_t(c)] == '#') bits = uint8_t(bits | 0x80 >> c);
      else if (row[size_t(c)] != '.') return refuse(error, file, i, "a glyph row holds only '#' and '.'");
    }
    font.glyphs[size_t(code)][size_t(r)] = bits;
  }
  // The next non-blank line must start another glyph; otherwise the block had too many rows.
  if (i < file.lines.size() && !isBlankOrComment(file.lines[i]) && wordsOf(file.lines[i]).front() != "glyph")
    return refuse(error, file, i,
                  "glyph " + std::to_string(code) + " has more than " + std::to_string(font.height) +
                      " rows: a glyph is at most 8 x 16");
  return true;
}

}  // namespace

bool parseFont(const SourceFile& file, FontSource& font, std::string& error) {
  font = FontSource{};
  size_t i = 0;
  long width = 0, height = 0;
  if (!parseHeader(file, i, "width", 64, width, error)) return false;
  if (!parseHeader(file, i, "height", 99, height, error)) return false;
  if (height > glyphMaxRows)
    return refuse(error, file, i - 1, "height " + std::to_string(height) + ": a glyph is at most 8 x 16");
  font.width = int(width);
  font.height = int(height);
  std::array<bool, 256> given{};
  while (i < file.lines.size()) {
    if (isBlankOrComment(file.lines[i])) {
      ++i;
      continue;
    }
    const std::vector<std::string> words = wordsOf(file.lines[i]);
    long code = 0;
    if (words[0] != "glyph" || words.size() < 2 || words.size() > 3 || !parseNumber(words[1], 255, code))
      return refuse(error, file, i, "expected \"glyph <code 0..255> [character]\"");
    // The optional character is checked only for codes 33..126 given as a one-character word; any
    // other case is accepted unchecked.
    if (words.size() == 3 && words[2].size() == 1 && code > 32 && code < 127 && words[2][0] != char(code))
      return refuse(error, file, i,
                    "glyph " + words[1] + " is " + shownChar(uint8_t(code)) + ", not '" + words[2] + "'");
    if (given[size_t(code)]) return refuse(error, file, i, "glyph " + words[1] + " is given twice");
    given[size_t(code)] = true;
    ++i;
    if (!parseGlyphRows(file, i, int(code), font, error)) return false;
  }
  return true;
}

Bytes fontFile(const FontSource& font) {
  Bytes bytes(fontFileBytes, 0);
  bytes[0] = uint8_t(font.width);
  bytes[1] = uint8_t(font.width >> 8);
  bytes[2] = uint8_t(font.height);
  bytes[3] = uint8_t(font.height >> 8);
  // Every glyph takes 16 bytes at 16 + 16 * code, whatever the height, so 16 + 4096 = 4112. Rows
  // past the height are zero from the reset at the start of parseFont.
  for (int c = 0; c < 256; ++c)
    for (int r = 0; r < glyphMaxRows; ++r) bytes[size_t(16 + 16 * c + r)] = font.glyphs[size_t(c)][size_t(r)];
  return bytes;
}

bool glyphPixel(const FontSource& font, int code, int column, int row) {
  if (code < 0 || code > 255 || column < 0 || column >= glyphMaxColumns || row < 0 || row >= font.height) return false;
  // Shifting the row byte left by column brings that pixel to bit 7. Any position off the glyph,
  // negative ones included, reads as clear.
  return (font.glyphs[size_t(code)][size_t(row)] << column & 0x80) != 0;
}
