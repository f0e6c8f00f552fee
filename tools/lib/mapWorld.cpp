#include "lib/mapWorld.h"

#include <cstring>
#include <deque>

#include "world/hero.h"
#include "world/movement.h"
#include "world/placement.h"
#include "world/random.h"

namespace {

std::string pair(int a, int b) {
  std::string text = "(";
  text += std::to_string(a);
  text += ", ";
  text += std::to_string(b);
  return text += ")";
}

}  // namespace

std::string describe(Tile t) { return pair(t.x, t.y); }
std::string describe(Room r) { return "room " + pair(r.x, r.y); }

// ---- layouts ---------------------------------------------------------------

Layout currentLayout() {
  Layout layout;
  layout.player = player;
  std::memcpy(layout.items, items, sizeof items);
  std::memcpy(layout.monsters, monsters, sizeof monsters);
  return layout;
}

void useLayout(const Layout& layout) {
  player = layout.player;
  std::memcpy(items, layout.items, sizeof items);
  std::memcpy(monsters, layout.monsters, sizeof monsters);
}

namespace {

bool samePlaces(const Layout& a, const Layout& b) {
  for (int i = 0; i < itemSlots; ++i)
    if (a.items[i].x != b.items[i].x || a.items[i].y != b.items[i].y) return false;
  for (int i = 0; i < monsterSlots; ++i)
    if (a.monsters[i].x != b.monsters[i].x || a.monsters[i].y != b.monsters[i].y) return false;
  return true;
}

}  // namespace

// A new game draws only a few choices; 32 seeds meet every one of them.
std::vector<Layout> newGameLayouts() {
  std::vector<Layout> layouts;
  for (uint32_t seed = 1; seed <= 32; ++seed) {
    seedRandom(seed);
    newGame();
    Layout layout = currentLayout();
    bool seen = false;
    for (const Layout& l : layouts) seen = seen || samePlaces(l, layout);
    if (!seen) layouts.push_back(layout);
  }
  useLayout(layouts.front());
  return layouts;
}

// ---- the tile graph ----------------------------------------------------------

uint32_t keyBit(int16_t keyKind) { return 1u << (keyKind - 1); }

Tile teleportArrival(int slot) {
  const Player savedPlayer = player;
  Item savedItems[itemSlots];
  std::memcpy(savedItems, items, sizeof items);
  const Item pad = items[slot];
  std::memset(items, 0, sizeof items);
  items[slot] = pad;
  player.pickupDelay = 1000;
  int16_t x = pad.x, y = pad.y;
  resolveMove(int16_t(pad.x - 1), pad.y, x, y, 4, 1);
  std::memcpy(items, savedItems, sizeof items);
  player = savedPlayer;
  return tileUnder(x, y);
}

WorldGraph worldGraph() {
  WorldGraph graph;
  graph.blocks.resize(tileCount);
  graph.gatesHere.assign(tileCount, 0);
  for (int i = 0; i < tileCount; ++i) {
    const Tile t = tileAtIndex(i);
    graph.blocks[size_t(i)] = isBlocking(tileAt(t.x, t.y));
  }
  for (int slot = 0; slot < itemSlots; ++slot) {
    const Item& item = items[slot];
    if (item.kind <= 0) continue;
    const Tile t = tileUnder(item.x, item.y);
    if (isGateKind(item.kind) && graph.gates.size() < 64) {  // a new game places 23
      const Tile east{t.x + 1, t.y};
      graph.gates.push_back(Gate{slot, item.kind, {t, east}, 1u << (uint8_t(item.kind) - firstGateKind)});
      for (Tile g : {t, east})
        if (onMap(g)) graph.gatesHere[size_t(indexOf(g))] |= uint64_t(1) << (graph.gates.size() - 1);
    } else if (item.kind == teleportPadKind || item.kind == returnPadKind) {
      graph.teleports.push_back(Teleport{slot, t, teleportArrival(slot)});
    }
  }
  graph.start = tileUnder(player.x, player.y);
  return graph;
}

// Why tiles, and why four neighbours: a body of radius 4 tests a move along
// each axis against the tiles its old position's edges and middle touch, so
// its middle only enters a tile that is open, and only from a side that is
// open (a diagonal step needs both sides open); and a body may cross any open
// tile along its middle line. So a body goes from tile to tile exactly as a
// walk over open tiles and their four neighbours does; bodyTiles below
// confirms it with the real routine wherever a check depends on it.
// A pad sends on whoever steps onto it, so the walk leaves a pad only by
// teleporting (the hero might skirt the edge of a pad's tile; the walk does
// not count on it).
Walk walk(const WorldGraph& graph, Tile from, uint32_t keys, int shut) {
  uint64_t closed = 0;
  for (size_t i = 0; i < graph.gates.size(); ++i)
    if (!(keys & graph.gates[i].key) || int(i) == shut) closed |= uint64_t(1) << i;
  Walk w{std::vector<int>(tileCount, -1), std::vector<int>(tileCount, -1), std::vector<uint8_t>(tileCount, 0)};
  auto open = [&](Tile t) {
    const size_t i = size_t(indexOf(t));
    return onMap(t) && !graph.blocks[i] && !(graph.gatesHere[i] & closed);
  };
  std::deque<int> queue;
  auto visit = [&](Tile t, int previous, bool teleported) {
    const size_t i = size_t(indexOf(t));
    if (!open(t) || w.distance[i] >= 0) return;
    w.distance[i] = previous < 0 ? 0 : w.distance[size_t(previous)] + 1;
    w.previous[i] = previous;
    w.teleported[i] = teleported;
    queue.push_back(int(i));
  };
  visit(from, -1, false);
  while (!queue.empty()) {
    const int i = queue.front();
    queue.pop_front();
    const Tile t = tileAtIndex(i);
    bool pad = false;
    for (const Teleport& tp : graph.teleports)
      if (tp.pad == t) {
        visit(tp.arrival, i, true);
        pad = true;
      }
    if (pad && i != indexOf(from)) continue;  // whoever steps on a pad is sent on
    for (Tile next : {Tile{t.x, t.y - 1}, Tile{t.x + 1, t.y}, Tile{t.x, t.y + 1}, Tile{t.x - 1, t.y}})
      visit(next, i, false);
  }
  return w;
}

std::vector<Tile> pathTo(const Walk& w, Tile to) {
  std::vector<Tile> path;
  if (!w.reaches(to)) return path;
  for (int i = indexOf(to); i >= 0; i = w.previous[size_t(i)]) path.insert(path.begin(), tileAtIndex(i));
  return path;
}

// ---- bodies, pixel by pixel ----------------------------------------------------

std::vector<uint8_t> bodyTiles(int16_t x, int16_t y, Tile low, Tile high) {
  const int columns = high.x - low.x + 1, left = low.x * 16, top = low.y * 16;
  const int width = columns * 16, height = (high.y - low.y + 1) * 16;
  std::vector<uint8_t> seen(size_t(width * height), 0), tiles(size_t(columns * (high.y - low.y + 1)), 0);
  std::deque<std::pair<int16_t, int16_t>> queue;
  auto visit = [&](int16_t px, int16_t py) {
    if (px < left || px >= left + width || py < top || py >= top + height) return;
    uint8_t& s = seen[size_t((py - top) * width + (px - left))];
    if (s) return;
    s = 1;
    tiles[size_t((py - top) / 16 * columns + (px - left) / 16)] = 1;
    queue.emplace_back(px, py);
  };
  visit(x, y);
  while (!queue.empty()) {
    const auto [px, py] = queue.front();
    queue.pop_front();
    for (int f = 0; f < 8; ++f) {
      int16_t nx = int16_t(px + heroStepX[f]), ny = int16_t(py + heroStepY[f]);
      resolveMove(px, py, nx, ny, 4, 0);
      visit(nx, ny);
    }
  }
  return tiles;
}

bool bodyReaches(int16_t x, int16_t y, Tile to, Tile low, Tile high) {
  if (to.x < low.x || to.x > high.x || to.y < low.y || to.y > high.y) return false;
  return bodyTiles(x, y, low, high)[size_t((to.y - low.y) * (high.x - low.x + 1) + (to.x - low.x))] != 0;
}

bool bodyLeavesTile(int16_t x, int16_t y) {
  const Tile t = tileUnder(x, y);
  const std::vector<uint8_t> near = bodyTiles(x, y, Tile{t.x - 1, t.y - 1}, Tile{t.x + 1, t.y + 1});
  return near[1] || near[3] || near[5] || near[7];  // the four beside it, of the 3 x 3 round it
}
