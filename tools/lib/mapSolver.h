// Proves that a new game can be won on foot: from the start, walking,
// teleporting, taking keys and opening gates, the hero reaches the chalice
// and carries it home. Also tells which keys cannot be had and which gates
// guard nothing, and lays out one winning route.
#pragma once
#include <string>
#include <vector>

#include "lib/mapWorld.h"

struct RouteLeg {
  std::string goal;  // "key 5", "the chalice", "the chalice's home"
  Tile to;
  int tiles = 0;         // steps from tile to tile; a teleport is none
  int roomsCrossed = 0;  // changes of room on the way
  int teleports = 0;
  std::vector<int16_t> keysTaken;  // in the order touched, the goal's own included
  std::vector<int> gatesOpened;    // item slots of the gates first passed here
  std::vector<Tile> path;          // every tile, the first being where the leg starts
};

struct GateGuard {
  int slot;
  int16_t kind;
  Tile tile;
  int guardedTiles;  // tiles beyond it that cannot be reached while it stays shut; 0: it does not matter
};

struct Solution {
  bool won = false;
  std::string failure;               // why not, when not won
  std::vector<uint32_t> waves;       // the keys each round of walking adds
  std::vector<int> unreachableKeys;  // item slots
  std::vector<GateGuard> gates;
  uint32_t keysNeeded = 0;  // a set of keys that wins, none of them spare
  std::vector<RouteLeg> route;
  int routeTiles = 0, roomsCrossed = 0, roomsOnRoute = 0, gatesOnRoute = 0;
  int reachableTiles = 0, roomsReached = 0;
};

// Solves the world as it stands: worldMap and the tables (a new game's).
Solution solveWorld();
std::string keyNames(uint32_t keys);  // "1, 5, 11"
