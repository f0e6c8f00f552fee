#include "world/monsters.h"

#include <cstdlib>

#include "world/hazards.h"
#include "world/monsterKinds.h"
#include "world/movement.h"
#include "world/placement.h"
#include "world/random.h"
#include "world/worldScreens.h"
#include "world/worldSounds.h"
#include "world/worldState.h"

namespace {

// Distances to the hero and whether he is in the monster's room, taken
// afresh each time a rule asks, on the positions as they stand then.
int dxToHero(const Monster& m) { return std::abs(m.x - player.x); }
int dyToHero(const Monster& m) { return std::abs(m.y - player.y); }
bool inHeroRoom(const Monster& m) { return sameRoom(m.x, m.y, player.x, player.y); }

bool heroHolds(int16_t kind) { return player.heldItem == kind; }
bool swingFree() { return player.swing <= 0 && player.dying == 0; }
// Whether the hero holds the item that keeps this kind from harming him.
bool warded(const MonsterKindRow& row) { return row.wardedBy != 0 && heroHolds(row.wardedBy); }
bool inSwingReach(const Monster& m, const MonsterKindRow& row) {
  return dxToHero(m) <= row.swingReach.dx && dyToHero(m) <= row.swingReach.dy;
}
// Whether a swing that reaches this kind slays it: always for some kinds, by
// luck (or always in debug mode) for others; never from a ghost.
bool swingSlays(const MonsterKindRow& row) {
  if (row.swingOdds <= 1) return player.solid == 1;
  return (random(row.swingOdds) == 0 || debugMode) && player.solid == 1;
}
void slay(Monster& m, const MonsterKindRow& row) {
  m.deathFrame = 1;
  worldSounds.startSound(row.slainSound);
}
// While the hero holds the slowing item, monsters stand still on even frames.
bool slowed() { return heroHolds(slowingKind) && frameCounter % 2 == 0; }

// Flying monsters turn somewhere at random when they reach the world's edge.
void stopAtEdge(Monster& m, int16_t& position, int16_t last) {
  if (position >= 0 && position <= last) return;
  position = position < 0 ? int16_t(0) : last;
  m.direction = random(directionCount);
}

void keepInsideWorld(Monster& m, int16_t& nx, int16_t& ny) {
  stopAtEdge(m, nx, worldMaxX);
  stopAtEdge(m, ny, worldMaxY);
}

// Flyers pass over walls and closed gates: the wanted position stands, kept
// inside the world, unless the monsters are slowed this frame.
void flyTo(Monster& m, int16_t nx, int16_t ny) {
  keepInsideWorld(m, nx, ny);
  if (slowed()) {
    nx = m.x;
    ny = m.y;
  }
  m.x = nx;
  m.y = ny;
}

void soundInHeroRoom(const Monster& m, SoundEffect effect) {
  if (inHeroRoom(m)) worldSounds.startSound(effect);
}

// ---- dragons ---------------------------------------------------------------

bool anyDragonAlive() {
  for (const Monster& other : monsters)
    if (other.kind == dragon && other.deathFrame == 0) return true;
  return false;
}

// While every dragon is dead, the chosen one may rise where it lies.
void maybeComeBack(Monster& m) {
  if (m.deathFrame > 0 && (m.colourShift == revivalColour || m.colourShift == revivedDragonColour) &&
      !anyDragonAlive() && random(800) == 0) {
    m.deathFrame = 0;
    m.colourShift = revivedDragonColour;
  }
}

// Breathing fire. True when the update ends here.
bool breatheFire(int slot) {
  Monster& m = monsters[slot];
  if (m.breath == breathFireFirst) worldSounds.startSound(breathSound);
  if (player.x < m.x) {
    m.facesRight = 0;
    m.direction = west;
  } else {
    m.facesRight = 1;
    m.direction = east;
  }
  const int dx = dxToHero(m), dy = dyToHero(m);
  if (withinFlame(dx) && dy <= flameHeight) {
    if (inHeroRoom(m) && !warded(monsterKindRow(dragon))) killHero(true);
    return true;
  }
  if (random(2) == 0) {
    m.breath = 0;
    m.moving = 1;
  }
  return false;
}

void homeInOnHero(int slot) {
  const Monster& m = monsters[slot];
  if (!(inHeroRoom(m) && random(5) == 0)) return;
  const int dx = dxToHero(m), dy = dyToHero(m);
  if (dx <= 64 && dy <= 5) return;
  if (dy <= 64 && dx <= 150) faceHero(slot);
  else if (random(40) == 0) faceHero(slot);
}

// On the hero's row: face east or west, and at flame's length get ready.
void lineUp(Monster& m) {
  if (!(inHeroRoom(m) && dyToHero(m) <= m.speed && random(4) != 0)) return;
  m.y = player.y;
  if (m.x == player.x) m.direction = random(2) == 0 ? east : west;
  if (m.direction >= northEast && m.direction <= southEast) m.direction = east;
  if (m.direction >= southWest && m.direction <= northWest) m.direction = west;
  const int dx = dxToHero(m);
  if (withinFlame(dx)) {
    m.moving = 0;
    m.breath = int8_t(random(7));
  }
}

// The lure draws dragons toward the hero from farther away.
void lureTowardHero(int slot) {
  const Monster& m = monsters[slot];
  const int tilesX = dxToHero(m) / 16, tilesY = dyToHero(m) / 16;
  if (random(20) == 0) return faceHero(slot);
  if (random(10) == 0 && tilesX <= 90 && tilesY <= 72) return faceHero(slot);
  if (random(6) == 0 && tilesX <= 56 && tilesY <= 42) return faceHero(slot);
  if (random(3) == 0 && tilesX <= 40 && tilesY <= 30) return faceHero(slot);
}

void turnAtRandom(int slot) {
  if (!(random(100) == 0 || (heroHolds(lureKind) && random(24) == 0))) return;
  monsters[slot].direction = random(directionCount);
  if (heroHolds(lureKind)) lureTowardHero(slot);
}

void updateDragon(int slot) {
  Monster& m = monsters[slot];
  maybeComeBack(m);
  if (m.deathFrame > 0) return;
  ++m.animCounter;
  if (m.breath > 0) ++m.breath;
  const int16_t r = random(3);
  if (m.breath > breathFireLast - r) m.breath = 0;
  if (windingUp(m)) return;
  if (breathingFire(m) && breatheFire(slot)) return;

  if (m.moving == 0 && random(8) == 0) {
    m.moving = 1;
    m.direction = random(directionCount);
  }
  homeInOnHero(slot);
  lineUp(m);
  int16_t nx = m.x, ny = m.y;
  if (m.moving) stepTarget(slot, nx, ny);
  turnAtRandom(slot);
  flyTo(m, nx, ny);

  const MonsterKindRow& row = monsterKindRow(dragon);
  if (inSwingReach(m, row) && heroHolds(row.slainBy) && swingFree()) {
    player.swing = 1;
    if (swingSlays(row)) {
      slay(m, row);
      worldScreens.redrawStatusPanel();  // it shows the slain dragons
    }
  }
}

// ---- bats ------------------------------------------------------------------

int16_t tileXOf(const Monster& m) { return int16_t(m.x / 16); }
int16_t tileYOf(const Monster& m) { return int16_t(m.y / 16); }

void dropCarried(Monster& m) {
  spawnItem(tileXOf(m), tileYOf(m), m.carriedItem);
  m.carriedItem = 0;
}

// The first loose carryable item on the bat's tile, or -1.
int looseItemUnder(const Monster& m) {
  for (int i = 0; i < itemSlots; ++i) {
    const Item& item = items[i];
    if (item.kind > 0 && isCarryKind(item.kind) && item.loose && item.x / 16 == tileXOf(m) && item.y / 16 == tileYOf(m))
      return i;
  }
  return -1;
}

void takeItem(Monster& m) {
  if (m.carryDelay > 0) --m.carryDelay;
  if (m.carryDelay > 0) return;
  const int slot = looseItemUnder(m);
  if (slot < 0) return;
  if (m.carriedItem > 0) {
    spawnItem(tileXOf(m), tileYOf(m), m.carriedItem);
    soundInHeroRoom(m, swapSound);
  } else {
    soundInHeroRoom(m, pickUpSound);
  }
  m.carriedItem = int8_t(items[slot].kind);
  items[slot].kind = 0;
  m.carryDelay = 5;
}

void maybeDropItem(Monster& m) {
  if (random(500) == 0 && m.carriedItem > 0 && isWalkable(tileAt(tileXOf(m), tileYOf(m)))) {
    dropCarried(m);
    m.carryDelay = 10;
    soundInHeroRoom(m, dropSound);
  }
}

void updateBat(int slot) {
  Monster& m = monsters[slot];
  if (m.deathFrame > 0) return;
  if (random(80) == 0) m.direction = random(directionCount);
  if (m.moving && random(300) == 0) m.moving = 0;
  if (!m.moving && random(20) == 0) m.moving = 1;
  takeItem(m);
  maybeDropItem(m);
  int16_t nx = m.x, ny = m.y;
  if (m.moving) stepTarget(slot, nx, ny);
  flyTo(m, nx, ny);

  const MonsterKindRow& row = monsterKindRow(bat);
  if (inSwingReach(m, row) && heroHolds(row.slainBy) && swingFree()) {
    player.swing = 1;
    if (!m.moving) {
      m.direction = random(directionCount);
      m.moving = 1;
    }
    if (swingSlays(row)) {
      slay(m, row);
      if (m.carriedItem > 0) dropCarried(m);
    }
  }
}

// ---- fires, skeletons and crawlers -----------------------------------------

void wander(Monster& m) {
  if (m.moving) {
    if (random(40) == 0) m.moving = 0;
  } else if (random(10) == 0) {
    m.moving = 1;
    m.direction = random(directionCount);
  }
}

void homeInOnHeroWalking(int slot) {
  const Monster& m = monsters[slot];
  if (!(inHeroRoom(m) && random(3) == 0)) return;
  if (random(30) == 0 || (dyToHero(m) <= 64 && dxToHero(m) <= 120)) {
    faceHero(slot);
    monsters[slot].moving = 1;
  }
}

// True when the item that slays this monster is in its reach (the update
// ends: a monster never strikes at its slayer). The sword's swing counts 1..5,
// the frost axe's 11..15; the amulet slays without a swing.
bool meetTheSlayer(Monster& m, const MonsterKindRow& row) {
  if (!(inSwingReach(m, row) && player.dying == 0 && heroHolds(row.slainBy))) return false;
  if (player.swing <= 0) {
    if (heroHolds(weaponKind)) player.swing = 1;
    if (heroHolds(fireWeaponKind)) player.swing = 11;
    if (swingSlays(row)) slay(m, row);
  }
  return true;
}

bool inHarmReach(const Monster& m, const MonsterKindRow& row) {
  return dxToHero(m) <= row.harmReach.dx && dyToHero(m) <= row.harmReach.dy;
}

void updateWalker(int slot) {
  Monster& m = monsters[slot];
  const MonsterKindRow& row = monsterKindRow(m.kind);
  if (row.freedAfterDeath && m.deathFrame > 5 && m.respawns == 0) m.kind = 0;
  if (m.deathFrame > 0) return;
  ++m.animCounter;
  wander(m);
  homeInOnHeroWalking(slot);
  int16_t nx = m.x, ny = m.y;
  if (m.moving) stepTarget(slot, nx, ny);
  resolveMove(m.x, m.y, nx, ny, 4, 0);
  if (nx == m.x && ny == m.y) m.moving = 0;
  if (slowed()) {
    nx = m.x;
    ny = m.y;
  }
  m.x = nx;
  m.y = ny;

  if (meetTheSlayer(m, row)) return;
  if (inHarmReach(m, row) && !warded(row) && inHeroRoom(m)) killHero(row.harm == Harm::burningTouch);
}

}  // namespace

bool sameRoom(int16_t x1, int16_t y1, int16_t x2, int16_t y2) { return roomOf(x1, y1) == roomOf(x2, y2); }

void faceHero(int slot) {
  Monster& m = monsters[slot];
  const int sx = (player.x > m.x) - (player.x < m.x), sy = (player.y > m.y) - (player.y < m.y);
  // By the signs of the hero's offset: [sy + 1][sx + 1].
  static constexpr int16_t toward[3][3] = {
      {northWest, north, northEast}, {west, -1, east}, {southWest, south, southEast}};
  const int16_t direction = toward[sy + 1][sx + 1];
  if (direction >= 0) m.direction = direction;
}

void stepTarget(int slot, int16_t& nx, int16_t& ny) {
  Monster& m = monsters[slot];
  if (m.direction < 0 || m.direction >= directionCount) return;  // a saved game's odd value: no step
  const int dx = directionX[m.direction], dy = directionY[m.direction];
  const int step = dx != 0 && dy != 0 ? m.diagonalSpeed : m.speed;
  nx = int16_t(m.x + dx * step);
  ny = int16_t(m.y + dy * step);
  if (dx != 0) m.facesRight = dx > 0;
}

void updateMonster(int slot) {
  if (slot < 0 || slot >= monsterSlots) return;
  switch (monsterKindRow(monsters[slot].kind).way) {
    case MonsterWay::none: return;
    case MonsterWay::breathes: return updateDragon(slot);
    case MonsterWay::carries: return updateBat(slot);
    case MonsterWay::walks: return updateWalker(slot);
  }
}
