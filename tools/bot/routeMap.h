// The bot's map of the world: how far every tile is from where it is going,
// the gates it holds keys for counted as open, and the tiles with things on
// them avoided (walking over a carried thing swaps it for the one in hand).
#pragma once
#include <cstdint>
#include <vector>

#include "lib/mapWorld.h"

constexpr int farAway = 1 << 28;
// What stepping onto a tile with a carried thing costs, in tiles: the bot
// walks round unless the detour is longer.
constexpr int swapCost = 200;

struct RouteMap {
  Tile goal;
  uint32_t keys = 0;
  std::vector<int> distance;  // per tile index: cost to the goal, farAway if it cannot be reached
  std::vector<int> cost;      // per tile index: of stepping onto it, 1 or 1 + swapCost
  int distanceFrom(Tile t) const { return onMap(t) ? distance[size_t(indexOf(t))] : farAway; }
  int costOf(Tile t) const { return cost[size_t(indexOf(t))]; }
};

// The world's graph as a new game lays it out: walls, gates and pads.
void learnWorld();
const WorldGraph& knownWorld();

// Whether a body can stand on the tile at all, with these keys and the gates
// as they stand now.
bool passable(Tile t, uint32_t keys);
bool isPad(Tile t);
Tile padArrival(Tile pad);
RouteMap mapRouteTo(Tile goal, uint32_t keys);
