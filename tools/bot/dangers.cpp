#include "dangers.h"

#include <algorithm>
#include <cstdlib>

#include "routeMap.h"
#include "world/monsterKinds.h"
#include "world/monsters.h"

namespace {

bool alive(const Monster& m) { return m.kind > 0 && m.deathFrame == 0; }
bool breathesFire(const Monster& m) { return monsterKindRow(m.kind).harm == Harm::flame; }

Room roomOfHero() { return roomOf(player.x, player.y); }
bool sameRoomAs(Room a, Room b) { return a.x == b.x && a.y == b.y; }

// Where a monster will stand while the hero is in `room`: a walking monster
// that comes back is at home from the moment he enters another room.
bool standsIn(const Monster& m, Room room, int16_t& x, int16_t& y) {
  const bool heroThere = sameRoomAs(room, roomOfHero());
  if (walks(m.kind) && !heroThere) {
    if (!alive(m) && !m.respawns) return false;
    x = m.homeX;
    y = m.homeY;
  } else {
    if (!alive(m)) return false;
    x = m.x;
    y = m.y;
  }
  return sameRoomAs(roomOf(x, y), room);
}

// A touch reaches as far as the kind's row says; a dragon's flame from
// flameNear to flameFar either side on the hero's row, but only once it winds up.
bool strikesAt(const Monster& m, int16_t mx, int16_t my, int cx, int cy, int margin) {
  const int dx = std::abs(cx - mx), dy = std::abs(cy - my);
  if (breathesFire(m))
    return m.breath > 0 && dy <= flameHeight + margin && dx >= flameNear - margin && dx <= flameFar + margin;
  const Reach touch = monsterKindRow(m.kind).harmReach;
  const int reach = margin + 4 * m.speed;  // what it may walk while the hero crosses a tile
  return dx <= touch.dx + reach && dy <= touch.dy + reach;
}

}  // namespace

bool threatens(int16_t kind, int8_t held) {
  const MonsterKindRow& row = monsterKindRow(kind);
  if (row.harm == Harm::never || (row.wardedBy != 0 && held == row.wardedBy)) return false;
  return !(walks(kind) && held == row.slainBy);  // a walker never strikes at its slayer
}

bool Dangers::at(Tile t) const {
  if (t.x < low.x || t.x > high.x || t.y < low.y || t.y > high.y) return false;
  return tiles[size_t((t.y - low.y) * (high.x - low.x + 1) + (t.x - low.x))] != 0;
}

// Each monster is judged once for every room the box touches, where it will
// stand while the hero is in that room, and marks the tiles of that room it
// could strike.
Dangers judgeDangers(Tile low, Tile high, int margin) {
  const int columns = high.x - low.x + 1;
  Dangers d{low, high, std::vector<uint8_t>(size_t(columns * (high.y - low.y + 1)), 0)};
  const Room first = roomOfTile(Tile{std::max(low.x, 0), std::max(low.y, 0)});
  const Room last = roomOfTile(Tile{std::min(high.x, mapColumns - 1), std::min(high.y, mapRows - 1)});
  for (const Monster& m : monsters) {
    if (m.kind <= 0 || !threatens(m.kind, player.heldItem)) continue;
    const int touch = monsterKindRow(m.kind).harmReach.dx;
    const int reach = (breathesFire(m) ? flameFar : touch + 4 * m.speed) + margin + 8;  // to a tile's middle
    for (int ry = first.y; ry <= last.y; ++ry)
      for (int rx = first.x; rx <= last.x; ++rx) {
        int16_t mx = 0, my = 0;
        if (!standsIn(m, Room{rx, ry}, mx, my)) continue;
        const int x0 = std::max({low.x, rx * roomColumns, (mx - reach) >> 4});
        const int x1 = std::min({high.x, rx * roomColumns + roomColumns - 1, (mx + reach) >> 4});
        const int y0 = std::max({low.y, ry * roomRows, (my - reach) >> 4});
        const int y1 = std::min({high.y, ry * roomRows + roomRows - 1, (my + reach) >> 4});
        for (int ty = y0; ty <= y1; ++ty)
          for (int tx = x0; tx <= x1; ++tx)
            if (strikesAt(m, mx, my, tx * 16 + 8, ty * 16 + 8, margin))
              d.tiles[size_t((ty - low.y) * columns + (tx - low.x))] = 1;
      }
  }
  return d;
}

int nearestThreat(int16_t x, int16_t y) {
  int nearest = farAway;
  for (const Monster& m : monsters)
    if (alive(m) && threatens(m.kind, player.heldItem))
      nearest = std::min(nearest, std::max(std::abs(m.x - x), std::abs(m.y - y)));
  return nearest;
}

bool dragonBreathing() {
  for (const Monster& m : monsters)
    if (alive(m) && breathesFire(m) && m.breath > 0 && sameRoom(m.x, m.y, player.x, player.y)) return true;
  return false;
}
