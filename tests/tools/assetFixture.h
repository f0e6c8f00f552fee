// A small but complete assets/ tree written into the test's folder: every
// source the packer reads, with contents a test can predict byte by byte.
#pragma once
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "lib/imageSources.h"

namespace fixture {

inline const std::string assetsDir = "assets";

inline void writeText(const std::string& relative, const std::string& text) {
  const std::filesystem::path path = std::filesystem::path(assetsDir) / relative;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// "assets/<relative>:<line>", as a refusal names a place.
inline std::string place(const std::string& relative, int line) {
  return (std::filesystem::path(assetsDir) / relative).string() + ":" + std::to_string(line) + ":";
}

// The 1-based number of the first line of `text` that starts with `start`.
inline int lineOf(const std::string& text, const std::string& start) {
  std::istringstream in(text);
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    ++n;
    if (line.rfind(start, 0) == 0) return n;
  }
  return 0;
}

inline std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Palette entry i of the two fixture palettes.
inline int paletteComponent(bool normal, int i, int k) { return normal ? (63 - (i + 7 * k) % 64) : (i + 5 * k) % 64; }

inline std::string paletteText(bool normal) {
  std::string text = "# a made-up palette\n";
  for (int i = 0; i < 256; ++i)
    text += std::to_string(i) + ": " + std::to_string(paletteComponent(normal, i, 0)) + " " +
            std::to_string(paletteComponent(normal, i, 1)) + " " + std::to_string(paletteComponent(normal, i, 2)) +
            "  # entry\n";
  return text;
}

// Fonts: slot n is (4 + n) wide (9 for slot 4) and (5 + n) high; 'A' and '#'.
inline int fontWidth(int slot) { return slot == 4 ? 9 : 4 + slot; }
inline int fontHeight(int slot) { return 5 + slot; }
inline std::string glyphRow(int slot, int code, int row) {
  std::string text;
  for (int c = 0; c < std::min(fontWidth(slot), 8); ++c) text += (c + row + code) % 3 == 0 ? '#' : '.';
  return text;
}
inline std::string fontText(int slot) {
  std::string text = "# a made-up font\nwidth " + std::to_string(fontWidth(slot)) + "\nheight " +
                     std::to_string(fontHeight(slot)) + "\n";
  for (int code : {65, 35}) {
    text += code == 65 ? "glyph 65 A\n" : "glyph 35 #\n";
    for (int r = 0; r < fontHeight(slot); ++r) text += glyphRow(slot, code, r) + "\n";
    text += "\n";
  }
  return text;
}

// Images: '#' and 'b' ink, '.' the background; masks use their own values.
// Image `slot` of a table is (1 + slot % 3) x (1 + slot % 2), and portrait 0
// is 120 wide, past a sprite's limit, which portraits may be.
inline int inkValue(PixelRule rule) {
  return rule == PixelRule::lightMask ? 127 : rule == PixelRule::darkMask ? 128 : 7;
}
inline int backgroundValue(PixelRule rule) { return rule == PixelRule::lightMask ? 255 : 0; }
inline int imageWidth(const ImageTableSource& table, int slot) {
  return std::string(table.name) == "portraits" && slot == 0 ? 120 : 1 + slot % 3;
}
inline int imageHeight(int slot) { return 1 + slot % 2; }
inline char pixelChar(const ImageTableSource& table, int slot, int x, int y) {
  const int pick = (x + 2 * y + slot) % 3;
  if (table.rule == PixelRule::lightMask || table.rule == PixelRule::darkMask) return pick == 0 ? '.' : '#';
  return pick == 0 ? '.' : pick == 1 ? '#' : 'b';
}
inline int pixelValue(const ImageTableSource& table, int slot, int x, int y) {
  const char c = pixelChar(table, slot, x, y);
  return c == '.' ? backgroundValue(table.rule) : c == '#' ? inkValue(table.rule) : 50;
}

using RowsOf = std::function<std::vector<std::string>(int slot)>;

inline std::vector<std::string> imageRows(const ImageTableSource& table, int slot) {
  std::vector<std::string> rows;
  for (int y = 0; y < imageHeight(slot); ++y) {
    std::string row;
    for (int x = 0; x < imageWidth(table, slot); ++x) row += pixelChar(table, slot, x, y);
    rows.push_back(row);
  }
  return rows;
}

// A legend whose first entry is '#' itself, among comments that look like one.
inline std::string imageTableText(const ImageTableSource& table, const RowsOf& rowsOf = {}) {
  std::string text = "# " + std::string(table.name) + "\n# 16-19 water\nlegend\n";
  text += "# " + std::to_string(inkValue(table.rule)) + "   # the ink\n";
  text += ". " + std::to_string(backgroundValue(table.rule)) + "\n";
  if (table.rule != PixelRule::lightMask && table.rule != PixelRule::darkMask) text += "b 50\n# 0 is see-through\n";
  text += "end\n\n";
  for (int slot = table.firstSlot() + table.count() - 1; slot >= table.firstSlot(); --slot) {  // any order will do
    text += "image " + std::to_string(slot) + " a test picture\n";
    for (const std::string& row : rowsOf ? rowsOf(slot) : imageRows(table, slot)) text += row + "\n";
    text += "\n";
  }
  return text;
}

inline const ImageTableSource& tableNamed(const std::string& name) {
  for (const ImageTableSource& table : imageTableSources)
    if (name == table.name) return table;
  return imageTableSources[0];
}

// The world: walls ('#', 7) down the first column of every room, water ('~',
// 9) here and there, and floor ('.', 2) elsewhere.
inline int mapValue(int tx, int ty) {
  if (tx % 18 == 0) return 7;
  return (tx * 7 + ty * 3) % 11 == 0 ? 9 : 2;
}
inline std::string mapRow(int ty) {
  std::string row;
  for (int tx = 0; tx < 288; ++tx) row += mapValue(tx, ty) == 7 ? '#' : mapValue(tx, ty) == 9 ? '~' : '.';
  return row;
}
// `rows` rows, row `changedRow` (if any) replaced by `changed`.
inline std::string mapText(int rows = 192, int changedRow = -1, const std::string& changed = "") {
  std::string text = "# a made-up world\nlegend\n# 7\n. 2\n~ 9\nend\n";
  for (int ty = 0; ty < rows; ++ty) text += (ty == changedRow ? changed : mapRow(ty)) + "\n";
  return text;
}

inline std::string creditsFontText() {
  std::string text = "width 8\nheight 16\nglyph 65 A\n";
  for (int r = 0; r < 16; ++r) text += r == 3 ? "#.......\n" : "........\n";
  return text;
}
inline const char* const creditsShading =
    "background 1\nshadow 2\nnormal 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25\n"
    "heading 30 31 32 33 34 35 36 37 38 39 40 41 42 43 44 45\n";
inline const char* const creditsText = "# not shown\n* AA\nA\n";

inline const std::vector<std::string> instructionLines = {"HOW TO PLAY", "", "Walk with the arrows.",
                                                          std::string(60, '=')};

inline void writeAll() {
  writeText("palettes/DEFAULT.txt", paletteText(false));
  writeText("palettes/NORMAL.txt", paletteText(true));
  for (int slot = 1; slot <= 4; ++slot) writeText("fonts/FONT" + std::to_string(slot) + ".txt", fontText(slot));
  for (const ImageTableSource& table : imageTableSources)
    writeText("images/" + std::string(table.name) + ".txt", imageTableText(table));
  writeText("map/world.txt", mapText());
  writeText("logo/logo.txt", "title THE TEST TEAM\nsubtitle presents\nseed 7\nstars 20\nsky-top 1 2 3\n");
  writeText("credits/font.txt", creditsFontText());
  writeText("credits/shading.txt", creditsShading);
  writeText("credits/CREDITS.txt", creditsText);
  writeText("text/VELLMOR.txt", joined(instructionLines));
}

}  // namespace fixture
