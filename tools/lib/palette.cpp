/*
 * Reads a palette text into its 768-byte form, entry by entry: each non-comment line must be
 * "index: r g b", with the index equal to the count so far and components from 0 to 63, and a
 * break in that order or a total other than 256 entries is refused with the file and line.
 */
#include "lib/palette.h"

bool parsePalette(const SourceFile& file, Bytes& palette, std::string& error) {
  palette.clear();
  for (size_t i = 0; i < file.lines.size(); ++i) {
    const std::string& line = file.lines[i];
    if (isBlankOrComment(line)) continue;
    // The entry due is the bytes so far over three: after entries 0 and 1 (6 bytes) the next must
    // be 2.
    const int entry = int(palette.size() / 3);
    if (entry == 256) return refuse(error, file, i, "more than 256 entries");
    const size_t colon = line.find(':');
    long index = 0;
    if (colon == std::string::npos || !parseNumber(trimmed(line.substr(0, colon)), 255, index))
      return refuse(error, file, i, "an entry is \"index: red green blue\"");
    if (index != entry)
      return refuse(error, file, i, "entry " + std::to_string(index) + " where " + std::to_string(entry) + " is due");
    const std::vector<std::string> words = wordsOf(line.substr(colon + 1));
    if (words.size() != 3) return refuse(error, file, i, "an entry has three components");
    for (const std::string& word : words) {
      long component = 0;
      // parseNumber's cap of 999 lets a value such as 64 reach the clearer "over 63" message
      // below.
      if (!parseNumber(word, 999, component)) return refuse(error, file, i, "\"" + word + "\" is not a component");
      if (component > 63) return refuse(error, file, i, "component " + word + " is over 63");
      palette.push_back(uint8_t(component));
    }
  }
  // Also reached when entries run short: 255 entries give 765 bytes, and the message reports 255.
  if (palette.size() != paletteBytes)
    return refuseFile(error, file, "has " + std::to_string(palette.size() / 3) + " entries, not 256");
  return true;
}
