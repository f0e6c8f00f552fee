// The world as the map tools walk it: the game's own map, tables, placements
// and collision routine, seen tile by tile.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "world/worldState.h"

struct Tile {
  int x = 0, y = 0;
  bool operator==(const Tile&) const = default;
};

constexpr int tileCount = mapColumns * mapRows;
inline int indexOf(Tile t) { return t.x * mapRows + t.y; }
inline Tile tileAtIndex(int i) { return Tile{i / mapRows, i % mapRows}; }
inline bool onMap(Tile t) { return t.x >= 0 && t.x < mapColumns && t.y >= 0 && t.y < mapRows; }
inline Tile tileUnder(int16_t x, int16_t y) { return Tile{tileOf(x), tileOf(y)}; }
inline Room roomOfTile(Tile t) { return Room{t.x / roomColumns, t.y / roomRows}; }
std::string describe(Tile t);  // "(x, y)"
std::string describe(Room r);  // "room (x, y)"

// The tables a new game fills, for one outcome of its random choices.
struct Layout {
  Player player;
  Item items[itemSlots];
  Monster monsters[monsterSlots];
};
// One layout for each distinct way a new game can place things (key 7 lies
// on one of two tiles); the first is that of seed 1.
std::vector<Layout> newGameLayouts();
void useLayout(const Layout& layout);
Layout currentLayout();

// A closed gate stops a body anywhere in its own tile and the one east of it
// (20 pixels either side of its post, 5 up and down): the two tiles it shuts.
struct Gate {
  int slot;
  int16_t kind;
  Tile tiles[2];
  uint32_t key;  // the key bit that opens it
};
struct Teleport {
  int slot;
  Tile pad, arrival;
};
// The world seen tile by tile: what the map blocks, the gates, the pads.
struct WorldGraph {
  std::vector<uint8_t> blocks;      // per tile index
  std::vector<uint64_t> gatesHere;  // per tile index: bit i for gates[i]
  std::vector<Gate> gates;
  std::vector<Teleport> teleports;
  Tile start;
};
WorldGraph worldGraph();  // of worldMap and the tables as they are now
uint32_t keyBit(int16_t keyKind);

// Where a pad sends the hero, found by stepping him onto it.
Tile teleportArrival(int slot);

// A breadth-first walk over tiles; teleports are steps too.
struct Walk {
  std::vector<int> distance;  // -1: not reached
  std::vector<int> previous;  // tile index stepped from, -1 at the start
  std::vector<uint8_t> teleported;
  bool reaches(Tile t) const { return onMap(t) && distance[size_t(indexOf(t))] >= 0; }
};
// Every tile a hero holding `keys` reaches from `from`; gate index `shut`
// (or none, -1) stays closed whatever he holds.
Walk walk(const WorldGraph& graph, Tile from, uint32_t keys, int shut = -1);
std::vector<Tile> pathTo(const Walk& w, Tile to);  // from the walk's start; empty if not reached

// Pixel-exact, with the game's collision routine: the tiles a body of radius
// 4 at (x, y), stepping as the hero does, can stand in while it stays within
// the tiles from `low` to `high` (1 each, row by row from `low`). Monsters'
// rules: nothing is picked up, closed gates stop it.
std::vector<uint8_t> bodyTiles(int16_t x, int16_t y, Tile low, Tile high);
bool bodyReaches(int16_t x, int16_t y, Tile to, Tile low, Tile high);
// Whether a body of radius 4 at (x, y) can walk out of its tile into another,
// the gates as they stand.
bool bodyLeavesTile(int16_t x, int16_t y);
