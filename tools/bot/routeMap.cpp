/*
 * Answers how far every tile is from a goal, for a given set of keys. learnWorld caches the world
 * graph and a per-tile pad table. It must run before passable, isPad, padArrival or mapRouteTo,
 * since they all read that cache. mapRouteTo runs Dijkstra outward from the goal. It uses passable
 * for walls and shut gates, and the teleports for pad jumps, so the RouteMap's distances are costs
 * to reach the goal.
 */
#include "routeMap.h"

#include <functional>
#include <queue>

namespace {

WorldGraph world;
// A 0 means no pad on that tile, so teleport i is stored as i + 1 and padArrival subtracts 1
// again.
std::vector<uint8_t> padHere;  // per tile index: 1 + the teleport's index

bool gateShut(size_t gateIndex, uint32_t keys) {
  const Gate& gate = world.gates[gateIndex];
  // A gate counts as open once its slot holds another kind or a non-negative state, or when keys
  // has its key bit.
  return items[gate.slot].kind == gate.kind && items[gate.slot].state < 0 && !(keys & gate.key);
}

}  // namespace

void learnWorld() {
  world = worldGraph();
  padHere.assign(tileCount, 0);
  for (size_t i = 0; i < world.teleports.size(); ++i) padHere[size_t(indexOf(world.teleports[i].pad))] = uint8_t(i + 1);
}

const WorldGraph& knownWorld() { return world; }

bool passable(Tile t, uint32_t keys) {
  if (!onMap(t)) return false;
  const size_t i = size_t(indexOf(t));
  if (world.blocks[i]) return false;
  // gatesHere is a bitmask of gate indices. gates &= gates - 1 clears the lowest bit and ctzll
  // names it, so a mask of 0b1010 checks gate 1, then gate 3.
  for (uint64_t gates = world.gatesHere[i]; gates; gates &= gates - 1)
    if (gateShut(size_t(__builtin_ctzll(gates)), keys)) return false;
  return true;
}

bool isPad(Tile t) { return onMap(t) && padHere[size_t(indexOf(t))] != 0; }

// Call only on a tile isPad accepts.
Tile padArrival(Tile pad) { return world.teleports[padHere[size_t(indexOf(pad))] - 1u].arrival; }

// Dijkstra backwards from the goal: a body steps from an open tile that is
// not a pad to any open neighbour, and from a pad to where it sends him.
RouteMap mapRouteTo(Tile goal, uint32_t keys) {
  RouteMap map{goal, keys, std::vector<int>(tileCount, farAway), std::vector<int>(tileCount, 1)};
  std::vector<int>& cost = map.cost;
  for (const Item& item : items)
    if (item.kind > 0 && isCarryKind(item.kind)) {
      const Tile t = tileUnder(item.x, item.y);
      // The goal tile is exempt, so the thing sought is never priced as a swap. Any other tile
      // with a carried item costs 1 + 200 = 201 to enter.
      if (onMap(t) && t != goal) cost[size_t(indexOf(t))] = 1 + swapCost;
    }
  using Entry = std::pair<int, int>;  // distance, tile index
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
  auto reach = [&](Tile from, int distance) {
    if (!passable(from, keys)) return;
    const size_t i = size_t(indexOf(from));
    if (distance >= map.distance[i]) return;
    map.distance[i] = distance;
    queue.emplace(distance, int(i));
  };
  reach(goal, 0);
  while (!queue.empty()) {
    const auto [distance, index] = queue.top();
    queue.pop();
    // This is a stale entry: a shorter distance for this tile was queued later.
    if (distance > map.distance[size_t(index)]) continue;
    const Tile t = tileAtIndex(index);
    // A neighbour's distance is this tile's distance plus the cost of stepping onto this tile. For
    // example, distance 5 onto a swap tile gives 206.
    const int entering = distance + cost[size_t(index)];
    for (Tile from : {Tile{t.x, t.y - 1}, Tile{t.x + 1, t.y}, Tile{t.x, t.y + 1}, Tile{t.x - 1, t.y}})
      if (!isPad(from)) reach(from, entering);
    for (const Teleport& tp : world.teleports)
      if (tp.arrival == t) reach(tp.pad, distance + 1);
  }
  return map;
}
