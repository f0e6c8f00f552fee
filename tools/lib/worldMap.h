// The world map as text: a legend (character -> tile byte), then a "map"
// line and the 192 rows of 288 tiles; MAP.MAP holds it column by column.
#pragma once
#include "lib/sourceText.h"
#include "world/worldState.h"

constexpr int mapBytes = int(sizeof(WorldMap));

// Refuses a map on which the hero would start inside a blocking tile.
bool buildWorldMap(const SourceFile& file, Bytes& map, std::string& error);
// The byte of tile (tx, ty) in MAP.MAP.
inline size_t mapOffset(int tx, int ty) { return size_t(tx) * mapRows + size_t(ty); }
