#include "lib/mapCheck.h"

#include <algorithm>
#include <set>

#include "world/monsterKinds.h"

std::string describe(const MapProblem& problem) { return describe(problem.tile) + ": " + problem.rule; }

namespace {

using Problems = std::vector<MapProblem>;

uint8_t tile(Tile t) { return tileAt(t.x, t.y); }
bool blocks(Tile t) { return isBlocking(tile(t)); }
std::string kindName(int16_t kind) { return "kind " + std::to_string(kind); }

// A body stops four pixels short of the edge anyway (beyond is water), but an
// open edge tile would look like a way out of the world.
void checkOuterRing(Problems& problems) {
  for (int x = 0; x < mapColumns; ++x)
    for (int y = 0; y < mapRows; ++y) {
      const bool ring = x == 0 || y == 0 || x == mapColumns - 1 || y == mapRows - 1;
      if (ring && !blocks({x, y})) problems.push_back({{x, y}, "the world's outer ring is open here"});
    }
}

// Walls of these classes rise 12 or more pixels over the row behind them and
// would hide a thing lying just north of them.
bool hidesRowAbove(uint8_t t) {
  const uint8_t c = tileClass(t);
  return isBlocking(t) && (c == 5 || c == 7 || c == 11 || c == 13 || c == 14 || c == 15);
}

void checkHero(Problems& problems) {
  const Tile start = tileUnder(player.x, player.y);
  if (blocks(start)) problems.push_back({start, "the hero starts on a blocking tile"});
  else if (!bodyLeavesTile(player.x, player.y)) problems.push_back({start, "the hero starts shut in his tile"});
  else if (hidesRowAbove(tile({start.x, start.y + 1})))
    problems.push_back({start, "the hero starts hidden behind the wall south of him"});
}

// What the hero must touch to use it: keys, lights, carried things, pads.
bool isTouched(int16_t kind) {
  return isKeyKind(kind) || isCarryKind(kind) || kind == brightLightKind || kind == dimLightKind ||
         kind == teleportPadKind || kind == returnPadKind;
}

void checkItems(const WorldGraph& graph, Problems& problems, MapFigures& figures) {
  const Walk all = walk(graph, graph.start, ~0u);
  for (int slot = 1; slot < itemSlots; ++slot) {
    const Item& item = items[slot];
    if (item.kind <= 0) continue;
    ++figures.itemsChecked;
    const Tile t = tileUnder(item.x, item.y);
    const std::string what = "item " + kindName(item.kind);
    if (blocks(t)) {
      if (!isGateKind(item.kind)) problems.push_back({t, what + " stands on a blocking tile"});  // gates: checkGate
    } else if (hidesRowAbove(tile({t.x, t.y + 1}))) {
      problems.push_back({t, what + " is hidden behind the wall south of it"});
    } else if (isTouched(item.kind) && !all.reaches(t)) {
      problems.push_back({t, what + " cannot be reached, every gate open"});
    }
  }
}

void checkMonsters(Problems& problems, MapFigures& figures) {
  for (int slot = 1; slot < monsterSlots; ++slot) {
    const Monster& m = monsters[slot];
    if (!walks(m.kind)) continue;  // a flyer may start over a wall
    ++figures.monstersChecked;
    const Tile t = tileUnder(m.x, m.y);
    const std::string who = "monster kind " + std::to_string(m.kind);
    if (blocks(t)) problems.push_back({t, who + " stands on a blocking tile"});
    else if (!bodyLeavesTile(m.x, m.y)) problems.push_back({t, who + " cannot walk out of its tile"});
  }
}

// The open tiles beside a gate's two, each with the group of tiles it belongs
// to when this gate is shut and every other gate is open.
struct Side {
  Tile tile;
  int group;
};

std::vector<Side> sidesOf(const WorldGraph& graph, int gate) {
  const Gate& g = graph.gates[size_t(gate)];
  std::vector<Tile> beside;
  for (Tile t : g.tiles)
    for (Tile n : {Tile{t.x, t.y - 1}, Tile{t.x + 1, t.y}, Tile{t.x, t.y + 1}, Tile{t.x - 1, t.y}})
      if (onMap(n) && !(n == g.tiles[0]) && !(n == g.tiles[1]) && !graph.blocks[size_t(indexOf(n))] &&
          std::find(beside.begin(), beside.end(), n) == beside.end())
        beside.push_back(n);
  std::vector<Side> sides;
  std::vector<Walk> groups;
  for (Tile n : beside) {
    int group = -1;
    for (size_t k = 0; k < groups.size() && group < 0; ++k)
      if (groups[k].reaches(n)) group = int(k);
    if (group < 0) {
      group = int(groups.size());
      groups.push_back(walk(graph, n, ~0u, gate));
    }
    sides.push_back({n, group});
  }
  return sides;
}

void setGateStates(const WorldGraph& graph, const std::vector<int16_t>& states) {
  for (size_t i = 0; i < graph.gates.size(); ++i) items[graph.gates[i].slot].state = states[i];
}

// With the real collision routine, near the gate: a body from one side reaches
// the other through the open gate and not through the closed one.
bool bodyConfirms(const WorldGraph& graph, int gate, Tile from, Tile to) {
  const Gate& g = graph.gates[size_t(gate)];
  std::vector<int16_t> saved;
  for (const Gate& other : graph.gates) saved.push_back(items[other.slot].state);
  const Tile low{std::max(0, g.tiles[0].x - 2), std::max(0, g.tiles[0].y - 2)};
  const Tile high{std::min(mapColumns - 1, g.tiles[1].x + 2), std::min(mapRows - 1, g.tiles[1].y + 2)};
  const int16_t x = int16_t(from.x * 16 + 8), y = int16_t(from.y * 16 + 8);
  for (const Gate& other : graph.gates) items[other.slot].state = 0;
  const bool passesOpen = bodyReaches(x, y, to, low, high);
  items[g.slot].state = -1;
  const bool passesClosed = bodyReaches(x, y, to, low, high);
  setGateStates(graph, saved);
  return passesOpen && !passesClosed;
}

// When the sides all hang together: open ground lies on opposite sides of the
// gate (a way round), or on one side only (a blind end, no passage).
std::string unsealed(const std::vector<Side>& sides, const Gate& g) {
  auto any = [&](auto test) { return std::any_of(sides.begin(), sides.end(), test); };
  const bool across = any([&](const Side& s) { return s.tile.y < g.tiles[0].y; }) &&
                      any([&](const Side& s) { return s.tile.y > g.tiles[0].y; });
  const bool along = any([&](const Side& s) { return s.tile.x < g.tiles[0].x; }) &&
                     any([&](const Side& s) { return s.tile.x > g.tiles[1].x; });
  return across || along ? " does not seal its passage: there is a way around it" : " stands where no passage is";
}

void checkGate(const WorldGraph& graph, int gate, Problems& problems, MapFigures& figures) {
  const Gate& g = graph.gates[size_t(gate)];
  const std::string name = "gate " + std::to_string(g.kind);
  if (blocks(g.tiles[0]) || blocks(g.tiles[1]))
    return problems.push_back({g.tiles[0], name + " stands on a wall: both its tiles must be open"});
  const std::vector<Side> sides = sidesOf(graph, gate);
  const auto other = std::find_if(sides.begin(), sides.end(), [&](const Side& s) { return s.group != 0; });
  if (other == sides.end()) return problems.push_back({g.tiles[0], name + unsealed(sides, g)});
  if (!bodyConfirms(graph, gate, sides.front().tile, other->tile))
    return problems.push_back({g.tiles[0], name + " does not hold a body back between " + describe(sides.front().tile) +
                                               " and " + describe(other->tile)});
  ++figures.gatesSealing;
}

void checkGates(const WorldGraph& graph, Problems& problems, MapFigures& figures) {
  for (size_t i = 0; i < graph.gates.size(); ++i) checkGate(graph, int(i), problems, figures);
}

// Pads and arrivals must be open and reachable, every gate opened.
void checkTeleports(const WorldGraph& graph, Problems& problems) {
  const Walk all = walk(graph, graph.start, ~0u);
  for (const Teleport& tp : graph.teleports) {
    if (!all.reaches(tp.pad)) problems.push_back({tp.pad, "a teleporter pad cannot be reached"});
    if (blocks(tp.arrival)) problems.push_back({tp.arrival, "a teleporter arrives on a blocking tile"});
    else if (!all.reaches(tp.arrival)) problems.push_back({tp.arrival, "a teleporter's arrival cannot be reached"});
  }
}

// Filler: a room of fewer than three kinds of tile.
void checkRooms(Problems& problems, MapFigures& figures) {
  for (int ry = 0; ry < mapRows / roomRows; ++ry)
    for (int rx = 0; rx < mapColumns / roomColumns; ++rx) {
      std::set<uint8_t> kinds;
      int open = 0, dark = 0;
      for (int y = ry * roomRows; y < (ry + 1) * roomRows; ++y)
        for (int x = rx * roomColumns; x < (rx + 1) * roomColumns; ++x) {
          const uint8_t t = tile({x, y});
          kinds.insert(t);
          if (!isBlocking(t)) {
            ++open;
            dark += isDark(t);
          }
        }
      figures.openTiles += open;
      figures.darkTiles += dark;
      if (open > 0) ++(2 * dark > open ? figures.darkRooms : figures.litRooms);
      if (kinds.size() < 3)
        problems.push_back(
            {{rx * roomColumns, ry * roomRows}, describe(Room{rx, ry}) + " is filler: fewer than three kinds of tile"});
    }
}

}  // namespace

std::vector<MapProblem> checkWorld(MapFigures* figures) {
  MapFigures local;
  MapFigures& f = figures ? *figures : local;
  f = MapFigures{};
  Problems problems;
  const WorldGraph graph = worldGraph();
  checkOuterRing(problems);
  checkHero(problems);
  checkItems(graph, problems, f);
  checkMonsters(problems, f);
  checkGates(graph, problems, f);
  checkTeleports(graph, problems);
  checkRooms(problems, f);
  return problems;
}
