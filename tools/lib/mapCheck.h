// The world map's rules: everything a new game places must stand where it
// can be reached and move, every gate must shut a real passage, the world's
// edge must be walled, and no room may be left as filler.
#pragma once
#include <string>
#include <vector>

#include "lib/mapWorld.h"

struct MapProblem {
  Tile tile;
  std::string rule;  // what is wrong there
  bool operator==(const MapProblem&) const = default;
};
std::string describe(const MapProblem& problem);  // "(x, y): rule"

struct MapFigures {
  int itemsChecked = 0, monstersChecked = 0, gatesSealing = 0;
  int openTiles = 0, darkTiles = 0;  // of the whole map
  int darkRooms = 0, litRooms = 0;   // rooms whose open floor is mostly dark, or lit
};

// Checks worldMap against the tables as they stand (a new game's, or a test's).
std::vector<MapProblem> checkWorld(MapFigures* figures = nullptr);
