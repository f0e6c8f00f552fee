/*
 * Builds CREDITS.SCR in memory. buildCredits checks that the font is 8 x 16, reads the shading,
 * zero-fills the file and blanks every text row with spaces, then paints the glyphs and places the
 * text. paintFont draws codes 0..127 in the normal colours and 128..255, the same letters, in the
 * heading colours. placeText therefore only sets bit 7 to make a heading, and it also stores where
 * the roll ends.
 */
#include "lib/credits.h"

#include <array>

#include "lib/fontSource.h"

namespace {

constexpr int glyphWidth = 8, glyphHeight = 16;

// background and shadow stay -1 until given, and the flags record whether each row-colour list was
// read. parseShading refuses the file unless all four are set, and a key given twice keeps its
// last value.
struct Shading {
  int background = -1, shadow = -1;
  std::array<int, glyphHeight> normal{}, heading{};
  bool hasNormal = false, hasHeading = false;
};

bool parseColours(const SourceFile& file, size_t i, const std::vector<std::string>& words,
                  std::array<int, glyphHeight>& rows, std::string& error) {
  // words[0] is the keyword, so a valid line has exactly 17 words.
  if (words.size() != 1 + glyphHeight) return refuse(error, file, i, words[0] + " takes 16 colours, one a glyph row");
  for (int r = 0; r < glyphHeight; ++r) {
    long value = 0;
    if (!parseNumber(words[size_t(r + 1)], 255, value)) return refuse(error, file, i, "a colour is 0..255");
    rows[size_t(r)] = int(value);
  }
  return true;
}

bool parseShading(const SourceFile& file, Shading& shading, std::string& error) {
  for (size_t i = 0; i < file.lines.size(); ++i) {
    if (isBlankOrComment(file.lines[i])) continue;
    const std::vector<std::string> words = wordsOf(file.lines[i]);
    long value = 0;
    // A background or shadow line with the wrong word count, or with a value over 255, falls
    // through to the final refusal.
    if ((words[0] == "background" || words[0] == "shadow") && words.size() == 2 && parseNumber(words[1], 255, value)) {
      (words[0] == "background" ? shading.background : shading.shadow) = int(value);
    } else if (words[0] == "normal") {
      if (!parseColours(file, i, words, shading.normal, error)) return false;
      shading.hasNormal = true;
    } else if (words[0] == "heading") {
      if (!parseColours(file, i, words, shading.heading, error)) return false;
      shading.hasHeading = true;
    } else {
      return refuse(error, file, i, "expected \"background <colour>\", \"shadow <colour>\", \"normal\" or \"heading\"");
    }
  }
  if (shading.background < 0 || shading.shadow < 0 || !shading.hasNormal || !shading.hasHeading)
    return refuseFile(error, file, "needs background, shadow, normal and heading");
  return true;
}

// Opaque glyphs: the letter in its row colours, a shadow one pixel down and
// right of it, the background elsewhere.
void paintFont(const FontSource& font, const Shading& shading, Bytes& credits) {
  for (int code = 0; code < 256; ++code) {
    // Codes 128..255 reuse the one-colour glyph of code & 127, so 193 draws glyph 65.
    const int base = code & 127;
    const auto& rows = code < 128 ? shading.normal : shading.heading;
    for (int y = 0; y < glyphHeight; ++y)
      for (int x = 0; x < glyphWidth; ++x) {
        int colour = shading.background;
        // A clear pixel whose up-left neighbour is set becomes shadow. glyphPixel reads off-glyph
        // positions as clear, so row 0 and column 0 never take shadow.
        if (glyphPixel(font, base, x, y)) colour = rows[size_t(y)];
        else if (glyphPixel(font, base, x - 1, y - 1)) colour = shading.shadow;
        // Each glyph is 128 bytes, row after row: code 65 at y 2, x 3 lands at 2 + 8320 + 19 =
        // 8341.
        credits[creditsGlyphOffset(code) + size_t(y * glyphWidth + x)] = uint8_t(colour);
      }
  }
}

bool placeText(const SourceFile& file, Bytes& credits, std::string& error) {
  int row = creditsLeadRows;
  for (size_t i = 0; i < file.lines.size(); ++i) {
    std::string line = file.lines[i];
    // Only lines whose first non-blank character is '#' are skipped; a blank line still uses a
    // row.
    if (!trimmed(line).empty() && trimmed(line)[0] == '#') continue;
    // The marker must start the untrimmed line, so an indented "* " stays ordinary text.
    const bool heading = line.rfind("* ", 0) == 0;
    line = trimmed(heading ? line.substr(2) : line);
    if (line.size() > size_t(creditsColumns))
      return refuse(error, file, i, "line of " + std::to_string(line.size()) + " characters: the credits show 40");
    if (row >= creditsRows) return refuse(error, file, i, "more lines than the credits' 499 rows");
    // The spare columns are halved, rounding down: a 10-character line starts at column 15.
    const size_t start = creditsTextOffset(row) + (creditsColumns - line.size()) / 2;
    for (size_t k = 0; k < line.size(); ++k) {
      const uint8_t c = uint8_t(line[k]);
      if (c < 32 || c > 126) return refuse(error, file, i, shownChar(c) + " is not printable text");
      credits[start + k] = uint8_t(heading && c != ' ' ? c | 128 : c);
    }
    ++row;
  }
  // The roll stops once the last line has passed out at the top.
  const int end = creditsBandTop + glyphHeight * row;
  // The value counts 16 pixel rows for every row used, lead rows included. Three lines after the
  // 12 lead rows give 184 + 16 * 15 = 424, stored low byte first.
  credits[creditsEndOffset] = uint8_t(end);
  credits[creditsEndOffset + 1] = uint8_t(end >> 8);
  return true;
}

}  // namespace

bool buildCredits(const SourceFile& fontFile, const SourceFile& shadingFile, const SourceFile& text, Bytes& credits,
                  std::string& error) {
  FontSource font;
  if (!parseFont(fontFile, font, error)) return false;
  if (font.width != glyphWidth || font.height != glyphHeight)
    return refuseFile(error, fontFile, "the credits' font is 8 x 16");
  Shading shading;
  if (!parseShading(shadingFile, shading, error)) return false;
  credits.assign(creditsFileBytes, 0);
  // Rows hold 64 bytes, of which 40 are shown. Blanking all 511 rows fills 32770..65473, which
  // ends just before the end word.
  for (int row = 0; row < creditsRows; ++row)
    for (int k = 0; k < 64; ++k) credits[creditsTextOffset(row) + size_t(k)] = ' ';
  paintFont(font, shading, credits);
  return placeText(text, credits, error);
}
