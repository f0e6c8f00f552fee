/*
 * Decides whether the world as it stands can be won, and reports on it. solveWorld builds the tile
 * graph and the list of placed keys, then close repeats walks from the start, each round adding
 * the allowed keys the walk reaches, until nothing new comes in. With every key allowed, that
 * closure gives the waves, the reach counts, the unreachable keys and each gate's guarded tiles.
 * Only when the chalice and its home are both reachable are the needed keys pruned, a route laid
 * leg by leg and its totals summed.
 */
#include "lib/mapSolver.h"

#include <algorithm>
#include <set>

#include "world/placement.h"

// Only kinds 1 to 11 are named and other bits are ignored; for example, the bits for kinds 1 and 5
// give "1, 5", and an empty set gives "none".
std::string keyNames(uint32_t keys) {
  std::string names;
  for (int k = 1; k <= 11; ++k) {
    if (!(keys & keyBit(int16_t(k)))) continue;
    if (!names.empty()) names += ", ";
    names += std::to_string(k);
  }
  return names.empty() ? "none" : names;
}

namespace {

struct KeyItem {
  int slot;
  int16_t kind;
  Tile tile;
};

// A key counts as taken when a walk reaches the tile under its position.
std::vector<KeyItem> keyItems() {
  std::vector<KeyItem> keys;
  for (int slot = 0; slot < itemSlots; ++slot)
    if (items[slot].kind > 0 && isKeyKind(items[slot].kind))
      keys.push_back({slot, items[slot].kind, tileUnder(items[slot].x, items[slot].y)});
  return keys;
}

// Walking, taking every allowed key in reach, until no new key comes in reach.
struct Closure {
  uint32_t keys = 0;
  std::vector<uint32_t> waves;
  Walk reach;
};

// Each round walks with the keys gained so far, then adds the bits of reached keys, masked by
// allowed and minus those already held. shut keeps one gate closed whatever keys are held. The
// loop ends on a round that adds nothing, so reach is always a walk made with every key gained,
// and waves lists each round's new bits in order.
Closure close(const WorldGraph& graph, const std::vector<KeyItem>& keys, uint32_t allowed, int shut = -1) {
  Closure c;
  for (;;) {
    c.reach = walk(graph, graph.start, c.keys, shut);
    uint32_t gained = 0;
    for (const KeyItem& k : keys)
      if (c.reach.reaches(k.tile)) gained |= keyBit(k.kind) & allowed & ~c.keys;
    if (!gained) return c;
    c.keys |= gained;
    c.waves.push_back(gained);
  }
}

struct Goals {
  Tile chalice, home{chaliceHomeX, chaliceHomeY};
  bool hasChalice = false;
};

Goals goals() {
  Goals g;
  for (const Item& item : items)
    if (item.kind == chaliceKind && !g.hasChalice) {
      g.chalice = tileUnder(item.x, item.y);
      g.hasChalice = true;
    }
  return g;
}

// The way home starts at the chalice and uses the same keys the closure gained from the start.
bool wins(const WorldGraph& graph, const Closure& c, const Goals& g) {
  return g.hasChalice && c.reach.reaches(g.chalice) && walk(graph, g.chalice, c.keys).reaches(g.home);
}

// Tiles the walk never reached keep distance -1.
int count(const Walk& w) {
  return int(std::count_if(w.distance.begin(), w.distance.end(), [](int d) { return d >= 0; }));
}

// Drops every key the win can do without, one at a time.
uint32_t neededKeys(const WorldGraph& graph, const std::vector<KeyItem>& keys, uint32_t all, const Goals& g) {
  // Tries dropping kinds 1 to 11 in turn and keeps each drop that still wins. Fewer keys only
  // shrink reach, so no key left in the result is spare.
  uint32_t needed = all;
  for (int k = 1; k <= 11; ++k) {
    const uint32_t fewer = needed & ~keyBit(int16_t(k));
    if (fewer != needed && wins(graph, close(graph, keys, fewer), g)) needed = fewer;
  }
  return needed;
}

// Walks a path, noting rooms, keys touched and gates passed for the first time.
RouteLeg legAlong(const WorldGraph& graph, const Walk& w, const std::vector<Tile>& path, const std::string& goal,
                  const std::vector<KeyItem>& keys, uint32_t& held, std::set<int>& opened) {
  RouteLeg leg;
  leg.goal = goal;
  leg.to = path.back();
  leg.path = path;
  // held and opened carry across legs, so a key or gate is credited only to the first leg that
  // touches it.
  for (size_t i = 0; i < path.size(); ++i) {
    const Tile t = path[i];
    if (i > 0) {
      // Arriving by teleport counts as a teleport, not a tile step. A room change is counted
      // either way.
      if (w.teleported[size_t(indexOf(t))]) ++leg.teleports;
      else ++leg.tiles;
      if (!(roomOfTile(t) == roomOfTile(path[i - 1]))) ++leg.roomsCrossed;
    }
    // Any key on the path is taken, not only the leg's goal.
    for (const KeyItem& k : keys)
      if (k.tile == t && !(held & keyBit(k.kind))) {
        held |= keyBit(k.kind);
        leg.keysTaken.push_back(k.kind);
      }
    for (const Gate& gate : graph.gates)
      if ((gate.tiles[0] == t || gate.tiles[1] == t) && opened.insert(gate.slot).second)
        leg.gatesOpened.push_back(gate.slot);
  }
  return leg;
}

// Nearest needed key first, then the chalice and its home.
bool layRoute(const WorldGraph& graph, const std::vector<KeyItem>& keys, const Goals& g, Solution& s) {
  Tile at = graph.start;
  uint32_t held = 0;
  std::set<int> opened;
  auto go = [&](const Walk& w, Tile to, const std::string& goal) {
    s.route.push_back(legAlong(graph, w, pathTo(w, to), goal, keys, held, opened));
    at = to;
  };
  // Each leg walks afresh from where the last one ended, with the keys held then. The nearest
  // missing needed key by walk distance comes next, and on a tie the earlier key in the list is
  // kept.
  while (s.keysNeeded & ~held) {
    const Walk w = walk(graph, at, held);
    const KeyItem* next = nullptr;
    for (const KeyItem& k : keys)
      if ((s.keysNeeded & ~held & keyBit(k.kind)) && w.reaches(k.tile) &&
          (!next || w.distance[size_t(indexOf(k.tile))] < w.distance[size_t(indexOf(next->tile))]))
        next = &k;
    // None of the missing needed keys can be reached with the keys held so far.
    if (!next) return false;
    go(w, next->tile, "key " + std::to_string(next->kind));
  }
  const Walk toChalice = walk(graph, at, held);
  if (!toChalice.reaches(g.chalice)) return false;
  go(toChalice, g.chalice, "the chalice");
  const Walk toHome = walk(graph, at, held);
  if (!toHome.reaches(g.home)) return false;
  go(toHome, g.home, "the chalice's home");
  return true;
}

void sumRoute(Solution& s, const WorldGraph& graph) {
  // The start room counts even before any leg. Pairs in a set count each room once.
  std::set<std::pair<int, int>> rooms{{roomOfTile(graph.start).x, roomOfTile(graph.start).y}};
  for (const RouteLeg& leg : s.route) {
    s.routeTiles += leg.tiles;
    s.roomsCrossed += leg.roomsCrossed;
    s.gatesOnRoute += int(leg.gatesOpened.size());
    for (Tile t : leg.path) rooms.insert({roomOfTile(t).x, roomOfTile(t).y});
  }
  s.roomsOnRoute = int(rooms.size());
}

// What is lost while a gate stays shut, not counting the gate's own tiles.
void guardsOf(const WorldGraph& graph, const std::vector<KeyItem>& keys, const Walk& all, Solution& s) {
  for (size_t i = 0; i < graph.gates.size(); ++i) {
    const Gate& gate = graph.gates[i];
    // The closure is redone with every key allowed but this gate kept shut, so keys beyond it are
    // lost too, along with what they open.
    const Walk shut = close(graph, keys, ~0u, int(i)).reach;
    int lost = 0;
    for (int t = 0; t < tileCount; ++t)
      lost += all.distance[size_t(t)] >= 0 && shut.distance[size_t(t)] < 0 && t != indexOf(gate.tiles[0]) &&
              t != indexOf(gate.tiles[1]);
    s.gates.push_back({gate.slot, gate.kind, gate.tiles[0], lost});
  }
}

}  // namespace

Solution solveWorld() {
  Solution s;
  const WorldGraph graph = worldGraph();
  const std::vector<KeyItem> keys = keyItems();
  const Goals g = goals();
  const Closure all = close(graph, keys, ~0u);
  s.waves = all.waves;
  s.reachableTiles = count(all.reach);
  std::set<std::pair<int, int>> rooms;
  for (int i = 0; i < tileCount; ++i)
    if (all.reach.distance[size_t(i)] >= 0) rooms.insert({roomOfTile(tileAtIndex(i)).x, roomOfTile(tileAtIndex(i)).y});
  s.roomsReached = int(rooms.size());
  for (const KeyItem& k : keys)
    if (!all.reach.reaches(k.tile)) s.unreachableKeys.push_back(k.slot);
  guardsOf(graph, keys, all.reach, s);
  // The counts and gate guards above are filled in before these checks, so they are reported even
  // when the world cannot be won.
  if (!g.hasChalice) {
    s.failure = "there is no chalice";
    return s;
  }
  if (!all.reach.reaches(g.chalice)) {
    s.failure = "the chalice cannot be reached";
    return s;
  }
  if (!wins(graph, all, g)) {
    s.failure = "the chalice's home cannot be reached";
    return s;
  }
  // Pruning starts from every key the closure could gain.
  s.keysNeeded = neededKeys(graph, keys, all.keys, g);
  if (!layRoute(graph, keys, g, s)) {
    s.failure = "no route through the needed keys";
    return s;
  }
  sumRoute(s, graph);
  s.won = true;
  return s;
}
