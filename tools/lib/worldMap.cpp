/*
 * Builds the game's map bytes from the map text. A legend block maps characters to tile bytes,
 * then 192 rows of 288 characters follow, each translated through the legend and stored at
 * mapOffset, column by column. The first non-comment line must open a legend, and legends may
 * follow one another. The first other line starts the map, and after the rows only blanks and
 * comments may remain. A map whose start tile is one the game treats as blocking is refused.
 */
#include "lib/worldMap.h"

#include "world/placement.h"
#include "world/worldState.h"

namespace {

// Shifting the hero's pixel start down by four gives his tile, at 16 pixels a tile.
constexpr int startTileX = heroStartX >> 4, startTileY = heroStartY >> 4;

bool parseRows(const SourceFile& file, size_t i, const Legend& legend, Bytes& map, std::string& error) {
  for (int ty = 0; ty < mapRows; ++ty, ++i) {
    // Running out of lines is a file-wide refusal that names the rows found, such as "the map has
    // 190 rows".
    if (i >= file.lines.size()) return refuseFile(error, file, "the map has " + std::to_string(ty) + " rows, not 192");
    const std::string& row = file.lines[i];
    if (row.size() != size_t(mapColumns))
      return refuse(error, file, i,
                    "map row " + std::to_string(ty) + " is " + std::to_string(row.size()) + " wide, not 288");
    for (int tx = 0; tx < mapColumns; ++tx) {
      // The cast to uint8_t makes codes above 127 index the 256-entry legend instead of a negative
      // place.
      const int value = legend[uint8_t(row[size_t(tx)])];
      if (value < 0)
        return refuse(
            error, file, i,
            shownChar(uint8_t(row[size_t(tx)])) + " at column " + std::to_string(tx) + " is not in the legend");
      map[mapOffset(tx, ty)] = uint8_t(value);
    }
  }
  // Only blanks and comments may follow the rows; any other line, such as a 193rd row, is refused.
  for (; i < file.lines.size(); ++i)
    if (!isBlankOrComment(file.lines[i])) return refuse(error, file, i, "more than 192 map rows");
  return true;
}

}  // namespace

bool buildWorldMap(const SourceFile& file, Bytes& map, std::string& error) {
  map.assign(mapBytes, 0);
  Legend legend = emptyLegend();
  bool hasLegend = false;
  for (size_t i = 0; i < file.lines.size(); ++i) {
    const std::string& line = file.lines[i];
    const std::string word = trimmed(line);
    // A row of 288 is the map even when it starts with a '#' of the legend.
    if (line.size() != size_t(mapColumns) && isBlankOrComment(line)) continue;
    if (word == "legend") {
      // The entries start after the "legend" line, hence ++i; parseLegend leaves i on its "end"
      // line, and the loop's ++i moves past it.
      if (!parseLegend(file, ++i, 255, legend, error)) return false;
      hasLegend = true;
      continue;
    }
    if (!hasLegend) return refuse(error, file, i, "expected \"legend\": the legend comes before the map");
    // Without a "map" heading, this line is itself row 0.
    if (word == "map") ++i;  // the map's optional heading
    if (!parseRows(file, i, legend, map, error)) return false;
    // Checked after the rows are stored, so this is the byte the text gave the start tile.
    const uint8_t start = map[mapOffset(startTileX, startTileY)];
    if (isBlocking(start))
      return refuseFile(error, file,
                        "the hero's start tile (" + std::to_string(startTileX) + ", " + std::to_string(startTileY) +
                            ") blocks (tile " + std::to_string(start) + ")");
    // Only one map is read: parseRows has already refused any text after its rows.
    return true;
  }
  return refuseFile(error, file, "has no map rows");
}
