/*
 * Turns an image table's text source into SourceImage records and encodes them for VELLMOR.IMG.
 * parseImageTable walks the file, reading "legend" blocks and "image <slot> <name>" headers. For
 * each image, parseRows maps its rows through the current legend, pixelAllowed enforces the
 * table's PixelRule and checkSize bounds the finished size. Images are collected by slot and
 * returned only when every slot is filled exactly once. imageBytes and appendImageRecord then
 * produce the stored form.
 */
#include "lib/imageSources.h"

#include <algorithm>

#include "platform/display.h"

// Each entry names a table's source file and the pixel rule its values must obey.
const ImageTableSource imageTableSources[imageTableSourceCount] = {
    {"portraits", ImageTable::portraits, PixelRule::any},
    {"hero", ImageTable::hero, PixelRule::sprite},
    {"floors", ImageTable::floors, PixelRule::sprite},
    {"walls", ImageTable::walls, PixelRule::sprite},
    {"pads", ImageTable::pads, PixelRule::sprite},
    {"gates", ImageTable::gates, PixelRule::sprite},
    {"trophy", ImageTable::trophy, PixelRule::any},
    {"dragon", ImageTable::dragon, PixelRule::sprite},
    {"fire", ImageTable::fire, PixelRule::sprite},
    {"skeleton", ImageTable::skeleton, PixelRule::sprite},
    {"bat", ImageTable::bat, PixelRule::sprite},
    {"crawler", ImageTable::crawler, PixelRule::sprite},
    {"items", ImageTable::items, PixelRule::sprite},
    {"decor", ImageTable::decor, PixelRule::sprite},
    {"lightMasks", ImageTable::lightMasks, PixelRule::lightMask},
    {"darkMasks", ImageTable::darkMasks, PixelRule::darkMask},
};

namespace {

constexpr int pictureWidth = platform::screenWidth, pictureHeight = platform::screenHeight;
// An image's bytes, 4 header bytes plus the pixels, must fit this 16-bit length word.
constexpr long maxImageBytes = 65535;  // the length word

bool pixelAllowed(PixelRule rule, int value) {
  switch (rule) {
    case PixelRule::any: return true;
    case PixelRule::sprite: return value < 128;
    case PixelRule::lightMask: return value == 127 || value == 255;
    case PixelRule::darkMask: return value == 0 || value == 128;
  }
  return false;
}

std::string ruleText(PixelRule rule) {
  switch (rule) {
    case PixelRule::sprite: return "sprites use 0..127 (128..255 are transparent in them)";
    case PixelRule::lightMask: return "a light mask holds only 127 (lit) and 255 (unchanged)";
    case PixelRule::darkMask: return "a dark mask holds only 128 (dark) and 0 (unchanged)";
    default: return "";
  }
}

// The rows of one image, from lineIndex up to a blank line or the end.
bool parseRows(const SourceFile& file, size_t& lineIndex, const Legend& legend, const ImageTableSource& table,
               SourceImage& image, std::string& error) {
  for (; lineIndex < file.lines.size(); ++lineIndex) {
    // Trailing blanks and tabs are cut. On an all-blank line find_last_not_of gives npos, and npos
    // + 1 wraps to 0, so the row is empty and ends the image.
    const std::string row = file.lines[lineIndex].substr(0, file.lines[lineIndex].find_last_not_of(" \t") + 1);
    if (trimmed(row).empty()) break;
    // The first row fixes the width, and every later row must match it.
    if (image.height == 0) image.width = int(row.size());
    if (int(row.size()) != image.width)
      return refuse(
          error, file, lineIndex,
          "row is " + std::to_string(row.size()) + " wide, the image's first row " + std::to_string(image.width));
    for (char c : row) {
      // A negative legend value marks a character the legend does not define.
      const int value = legend[uint8_t(c)];
      if (value < 0) return refuse(error, file, lineIndex, shownChar(uint8_t(c)) + " is not in the legend");
      if (!pixelAllowed(table.rule, value))
        return refuse(error, file, lineIndex,
                      shownChar(uint8_t(c)) + " stands for " + std::to_string(value) + ": " + ruleText(table.rule));
      image.pixels.push_back(uint8_t(value));
    }
    ++image.height;
  }
  return true;
}

bool checkSize(const SourceFile& file, size_t headerLine, const ImageTableSource& table, const SourceImage& image,
               std::string& error) {
  const std::string size = std::to_string(image.width) + " x " + std::to_string(image.height);
  if (image.height == 0) return refuse(error, file, headerLine, "image " + std::to_string(image.slot) + " has no rows");
  if (table.rule == PixelRule::sprite && (image.width > spriteMaxWidth || image.height > spriteMaxHeight))
    return refuse(error, file, headerLine,
                  "image " + std::to_string(image.slot) + " is " + size + ": drawSprite draws nothing over 100 x 70");
  // The record must also fit the length word: with 4 header bytes, width * height may be at most
  // 65531.
  if (image.width > pictureWidth || image.height > pictureHeight ||
      4 + long(image.width) * image.height > maxImageBytes)
    return refuse(error, file, headerLine,
                  "image " + std::to_string(image.slot) + " is " + size + ": larger than the picture");
  return true;
}

}  // namespace

bool parseImageTable(const SourceFile& file, const ImageTableSource& table, std::vector<SourceImage>& images,
                     std::string& error) {
  // Images are stored by slot, not in file order, so the result is in slot order whatever order
  // the source uses.
  std::vector<SourceImage> bySlot(size_t(table.count()));
  std::vector<bool> given(size_t(table.count()), false);
  Legend legend = emptyLegend();
  for (size_t i = 0; i < file.lines.size(); ++i) {
    const std::vector<std::string> words = wordsOf(file.lines[i]);
    if (isBlankOrComment(file.lines[i])) continue;
    if (words.size() == 1 && words[0] == "legend") {
      // The legend block starts on the next line, and the images after it use it.
      if (!parseLegend(file, ++i, 255, legend, error)) return false;
      continue;
    }
    long slot = 0;
    if (words.empty() || words[0] != "image" || words.size() < 2 || !parseNumber(words[1], 9999, slot))
      return refuse(error, file, i, "expected \"legend\" or \"image <slot> <name>\"");
    const int last = table.firstSlot() + table.count() - 1;
    // With first slot 10 and count 4 the range is 10..13, and slot 12 goes to index 2.
    if (slot < table.firstSlot() || slot > last)
      return refuse(
          error, file, i,
          "slot " + words[1] + " is outside " + std::to_string(table.firstSlot()) + ".." + std::to_string(last));
    const size_t at = size_t(slot - table.firstSlot());
    if (given[at]) return refuse(error, file, i, "slot " + words[1] + " is given twice");
    given[at] = true;
    SourceImage& image = bySlot[at];
    image.slot = int(slot);
    // The name is everything after the slot number, trimmed, and may contain spaces.
    const size_t nameStart = file.lines[i].find(words[1]) + words[1].size();
    image.name = trimmed(file.lines[i].substr(nameStart));
    // The header line is kept so that size errors point at it rather than at the rows.
    const size_t header = i++;
    if (!parseRows(file, i, legend, table, image, error) || !checkSize(file, header, table, image, error)) return false;
  }
  for (size_t at = 0; at < given.size(); ++at)
    if (!given[at])
      return refuseFile(error, file, "image " + std::to_string(table.firstSlot() + int(at)) + " is missing");
  // images is replaced only on success; any refusal leaves the caller's vector as it was.
  images = std::move(bySlot);
  return true;
}

Bytes imageBytes(const SourceImage& image) {
  Bytes bytes(4 + image.pixels.size());
  // Dimensions are stored minus one, low byte first: width 320 is written as 319, which gives
  // bytes 63 and 1.
  bytes[0] = uint8_t(image.width - 1);
  bytes[1] = uint8_t((image.width - 1) >> 8);
  bytes[2] = uint8_t(image.height - 1);
  bytes[3] = uint8_t((image.height - 1) >> 8);
  std::copy(image.pixels.begin(), image.pixels.end(), bytes.begin() + 4);
  return bytes;
}

void appendImageRecord(const SourceImage& image, Bytes& stream) {
  const Bytes bytes = imageBytes(image);
  // The length word counts the 4 header bytes too, so a 10 x 10 image has length 104.
  stream.push_back(uint8_t(bytes.size()));
  stream.push_back(uint8_t(bytes.size() >> 8));
  stream.insert(stream.end(), bytes.begin(), bytes.end());
}
