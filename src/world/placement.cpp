#include "world/placement.h"

#include <cstring>

#include "world/monsterKinds.h"
#include "world/random.h"
#include "world/worldScreens.h"
#include "world/worldState.h"

namespace {

template <typename Slot, size_t count>
int freeSlot(Slot (&table)[count]) {
  for (int i = 1; i < int(count); ++i)
    if (table[i].kind == 0) return i;
  return -1;
}

// ---- the monsters of a new game ------------------------------------------

struct MonsterPlace {
  int16_t kind, tileX, tileY, colourShift, respawns;
};

// The placement tables keep their hand-made rows.
// clang-format off
constexpr MonsterPlace firstBats[] = {{bat, 133, 163, 0, 0}, {bat, 133, 183, 0, 0}};

constexpr MonsterPlace theDragons[] = {
    {dragon, 0, 0, -8, 0},    {dragon, 0, 95, 0, 0},     {dragon, 216, 0, 8, 0},  {dragon, 0, 191, 16, 0},
    {dragon, 287, 0, 24, 0},  {dragon, 71, 0, 32, 0},    {dragon, 287, 95, 40, 0}, {dragon, 287, 191, 48, 0},
    {dragon, 143, 0, -16, 0}, {dragon, 143, 191, 56, 0},
};

constexpr MonsterPlace theOthers[] = {
    // Fires and skeletons about the world, most of them coming back
    {fire, 149, 172, 0, 1}, {fire, 185, 169, 0, 1}, {fire, 186, 134, 0, 1}, {skeleton, 156, 181, 0, 0},
    {skeleton, 109, 162, 0, 0}, {skeleton, 247, 188, 0, 1}, {skeleton, 242, 170, 0, 1}, {fire, 268, 142, 0, 0},
    {skeleton, 286, 163, 0, 1}, {fire, 274, 135, 0, 1}, {skeleton, 24, 7, 0, 0}, {fire, 24, 7, 0, 0},
    {skeleton, 63, 13, 0, 0}, {skeleton, 135, 103, 0, 1}, {skeleton, 157, 97, 0, 1}, {skeleton, 165, 81, 0, 1},
    {fire, 151, 89, 0, 1}, {fire, 242, 124, 0, 1}, {fire, 40, 151, 0, 1}, {skeleton, 110, 29, 0, 1},
    // three skeletons side by side
    {skeleton, 43, 184, 0, 0}, {skeleton, 44, 184, 0, 0}, {skeleton, 45, 184, 0, 0},
    // the first crawlers
    {crawler, 129, 17, 0, 1}, {crawler, 116, 171, 0, 1}, {crawler, 269, 186, 0, 1}, {crawler, 112, 157, 0, 0},
    {crawler, 134, 40, 0, 1}, {crawler, 168, 162, 0, 1}, {crawler, 193, 90, 0, 1}, {crawler, 120, 57, 0, 0},
};

// After two columns of ten (skeletons, then fires) come these twenty, none
// of which comes back.
constexpr MonsterPlace theLast[] = {
    {crawler, 98, 186, 0, 0}, {crawler, 44, 189, 0, 0}, {crawler, 96, 171, 0, 0}, {crawler, 98, 171, 0, 0},
    {skeleton, 64, 176, 0, 0}, {skeleton, 78, 185, 0, 0}, {fire, 64, 157, 0, 0}, {fire, 44, 157, 0, 0},
    {fire, 73, 149, 0, 0}, {skeleton, 104, 148, 0, 0}, {crawler, 104, 150, 0, 0}, {crawler, 119, 130, 0, 0},
    {skeleton, 113, 136, 0, 0}, {skeleton, 113, 138, 0, 0}, {skeleton, 79, 134, 0, 0}, {fire, 76, 133, 0, 0},
    {crawler, 76, 123, 0, 0}, {crawler, 96, 89, 0, 0}, {skeleton, 116, 104, 0, 0}, {skeleton, 123, 98, 0, 0},
};
// clang-format on

template <size_t count>
void placeMonsters(const MonsterPlace (&places)[count]) {
  for (const MonsterPlace& m : places) spawnMonster(m.tileX, m.tileY, m.kind, m.colourShift, m.respawns);
}

void placeOtherMonsters() {
  placeMonsters(theOthers);
  for (int16_t y = 49; y <= 58; ++y) spawnMonster(109, y, skeleton, 0, 0);
  for (int16_t y = 49; y <= 58; ++y) spawnMonster(93, y, fire, 0, 0);
  placeMonsters(theLast);
}

// ---- the items of a new game ---------------------------------------------

struct ItemPlace {
  int16_t tileX, tileY, kind;
};

// clang-format off
constexpr ItemPlace gates[] = {
    {255, 169, gateKind(2)}, {141, 30, gateKind(3)}, {175, 157, gateKind(5)}, {141, 127, gateKind(6)},
    {131, 127, gateKind(6)}, {138, 4, gateKind(6)}, {152, 157, gateKind(6)}, {109, 159, gateKind(11)},
    {145, 63, gateKind(7)}, {127, 56, gateKind(5)}, {127, 55, gateKind(2)}, {127, 54, gateKind(6)},
    {127, 53, gateKind(3)}, {127, 52, gateKind(7)}, {127, 51, gateKind(4)}, {127, 87, gateKind(1)},
    {127, 92, gateKind(1)}, {141, 87, gateKind(5)}, {141, 92, gateKind(5)}, {116, 40, gateKind(8)},
    {99, 43, gateKind(9)}, {200, 81, gateKind(10)}, {207, 87, gateKind(7)},
};

constexpr ItemPlace firstKeys[] = {
    {91, 54, keyKind(1)}, {182, 164, keyKind(2)}, {152, 149, keyKind(3)}, {128, 181, keyKind(5)},
    {160, 122, keyKind(6)},
};
// Key 7 lies at (167 or 173, 55); then the rest of the keys.
constexpr ItemPlace otherKeys[] = {
    {213, 87, keyKind(4)}, {8, 18, keyKind(8)}, {145, 1, keyKind(9)}, {240, 126, keyKind(10)}, {74, 142, keyKind(11)},
};

constexpr ItemPlace things[] = {
    // the carried items: weapons, shield, lights, the chalice, the lure ...
    {116, 38, weaponKind}, {117, 38, torchKind}, {57, 159, torchKind}, {213, 92, shieldKind}, {99, 40, lanternKind},
    {261, 138, brightLightKind}, {109, 188, dimLightKind}, {185, 8, fireWeaponKind}, {105, 189, chaliceKind},
    {160, 42, lureKind}, {109, 21, wardKind}, {70, 118, mapScrollKind}, {123, 126, slowingKind},
    {98, 185, slowingKind}, {47, 125, crownKind},
    // decorations and the things beside them
    {78, 40, berryBushKind}, {182, 6, boulderKind}, {147, 162, oakKind}, {148, 162, boneKind},
    {146, 162, startingItemKind}, {157, 162, statueKind}, {141, 159, statueKind}, {178, 158, gemKind},
    // fixed lights
    {6, 18, fixedLightKind}, {10, 18, fixedLightKind}, {13, 3, fixedLightKind}, {3, 3, fixedLightKind},
    {3, 8, fixedLightKind}, {63, 13, fixedLightKind}, {160, 121, fixedLightKind}, {73, 142, fixedLightKind},
    {240, 125, fixedLightKind},
    // a corner of large decorations
    {45, 125, wellKind}, {46, 128, berryBushKind}, {46, 127, signpostKind}, {48, 125, barrelKind},
    {48, 125, cratesKind}, {49, 125, noticeBoardKind}, {50, 125, cartKind}, {51, 125, tentKind},
};

constexpr ItemPlace lastItems[] = {
    // three gravestones in a row
    {57, 174, ornamentKind}, {59, 174, ornamentKind}, {61, 174, ornamentKind},
    // more gems, then the teleporter pads and the marks where their travellers arrive
    {62, 173, gemKind}, {135, 114, gemKind}, {45, 127, gemKind}, {135, 124, teleportPadKind},
    {138, 1, teleportArrivalKind}, {142, 1, returnPadKind}, {131, 124, returnArrivalKind},
};
// clang-format on

template <size_t count>
void placeItems(const ItemPlace (&places)[count]) {
  for (const ItemPlace& i : places) spawnItem(i.tileX, i.tileY, i.kind);
}

// An avenue: round and slender trees, one drawn at random for each tile.
void placeDecorationRow(int16_t firstX, int16_t lastX, int16_t y) {
  for (int16_t x = firstX; x <= lastX; ++x) spawnItem(x, y, int16_t(roundTreeKind + random(2)));
}

void placeAllItems() {
  placeItems(gates);
  placeItems(firstKeys);
  spawnItem(int16_t(167 + 6 * random(2)), 55, keyKind(7));
  placeItems(otherKeys);
  placeItems(things);
  placeDecorationRow(45, 51, 125);
  placeDecorationRow(111, 120, 28);
  placeDecorationRow(111, 120, 32);
  for (int16_t i = 0; i < 8; ++i)
    for (int16_t j = 0; j < 2; ++j) spawnItem(int16_t(163 + 2 * i), int16_t(160 + 3 * j), ornamentKind);
  placeItems(lastItems);
}

// r = 1..9 picks one of nine dragons; every other r the tenth.
int16_t chooseRevivalColour() {
  const int16_t r = random(15);
  return r >= 1 && r <= 9 ? int16_t(-16 + 8 * r) : int16_t(-16);
}

// ---- what a kind of item changes about its placing ------------------------

constexpr uint8_t gateColours[11] = {148, 0, 8, 16, 24, 32, 40, 48, 56, 64, 232};

void setOffsets(Item& item, int8_t x, int8_t y) {
  item.drawOffsetX = x;
  item.drawOffsetY = y;
}

// Where in its tile a large decoration stands and how far its picture
// reaches left and up from there, by kind from firstDecorationKind.
struct Footing {
  int8_t x, y, offsetX, offsetY;
};
constexpr Footing decorationFootings[lastDecorationKind - firstDecorationKind + 1] = {
    {7, 7, 6, 4},   {7, 7, 6, 4},    // boulder, berry bush: lying around the point
    {7, 0, 7, 20},  {7, 0, 7, 20},   // the trees: on the tile's top edge, lining avenues
    {7, 7, 14, 48}, {7, 7, 16, 48},  // statue, oak
    {7, 10, 6, 15}, {7, 7, 6, 20},   // stump, signpost
    {7, 10, 6, 18}, {4, 6, 6, 19},   // well, crates
    {12, 9, 5, 18}, {7, 5, 9, 19},   // barrel, cart
    {4, 8, 11, 31}, {7, 7, 6, 17},   // tent, notice board
};

void applyKind(Item& item, int16_t tileX, int16_t tileY) {
  const int16_t kind = item.kind;
  const int16_t left = int16_t(tileX * 16), top = int16_t(tileY * 16);
  if (kind >= firstDecorationKind && kind <= lastDecorationKind) {
    const Footing& at = decorationFootings[kind - firstDecorationKind];
    item.x = int16_t(left + at.x);
    item.y = int16_t(top + at.y);
    setOffsets(item, at.offsetX, at.offsetY);
    return;
  }
  if (kind >= firstGateKind && kind <= lastGateKind) {
    item.x = int16_t(left + 15);
    item.state = -1;
    setOffsets(item, 15, 19);
    item.colourShift = gateColours[kind - firstGateKind];
    return;
  }
  switch (kind) {
    case teleportPadKind:
      setOffsets(item, 11, 23);
      item.colourShift = 0;
      return;
    case returnPadKind:
      setOffsets(item, 11, 23);
      item.colourShift = 24;
      return;
    case teleportArrivalKind:
      item.y = int16_t(top + 2);
      setOffsets(item, 7, 0);
      item.colourShift = 0;
      return;
    case returnArrivalKind:
      item.y = int16_t(top + 2);
      setOffsets(item, 7, 0);
      item.colourShift = 24;
      return;
    case brightLightKind:
    case torchKind: item.light = 2; return;  // the torch stops here: not loose in a new game
    case lanternKind:
    case fixedLightKind: item.light = 3; return;
    case dimLightKind:
    case chaliceKind: item.light = 1; return;
    case boneKind:
    case gemKind:
    case slowingKind:
    case flameproofKind: item.loose = 1; return;
    default: return;
  }
}

}  // namespace

void spawnMonster(int16_t tileX, int16_t tileY, int16_t kind, int16_t colourShift, int16_t respawns) {
  const int slot = freeSlot(monsters);
  if (slot < 0) return;
  Monster& m = monsters[slot];
  const MonsterKindRow& row = monsterKindRow(kind);
  m.kind = kind;
  m.light = row.light;
  m.animCounter = 0;
  m.x = m.homeX = int16_t(tileX * 16 + 8);
  m.y = m.homeY = int16_t(tileY * 16 + 8);
  m.colourShift = row.keepsColour ? colourShift : int16_t(0);
  m.direction = 0;
  m.speed = row.speed;
  m.diagonalSpeed = row.diagonalSpeed;
  m.deathFrame = 0;
  m.facesRight = 0;
  m.breath = 0;
  m.respawns = uint8_t(respawns);
  m.carriedItem = row.carriesAtStart;
  m.carryDelay = 0;
}

void spawnItem(int16_t tileX, int16_t tileY, int16_t kind) {
  const int slot = freeSlot(items);
  if (slot < 0) return;
  Item& item = items[slot];
  item.kind = kind;
  item.x = int16_t(tileX * 16 + 7);
  item.y = int16_t(tileY * 16 + 7);
  item.state = 0;
  item.colourShift = 0;
  item.light = 0;
  setOffsets(item, 5, 11);
  item.loose = spawnLoose;
  std::memset(item.reserved, 0, sizeof item.reserved);
  applyKind(item, tileX, tileY);

  // The winning move: the chalice put down on its home tile.
  if (kind == chaliceKind && tileX == chaliceHomeX && tileY == chaliceHomeY) {
    worldScreens.victorySequence();
    player.x = int16_t(player.x - 16);
  }
}

void newGame() {
  debugMode = 0;
  spawnLoose = 0;
  for (Item& item : items) {
    item.kind = item.x = item.y = item.state = 0;
    item.colourShift = 0;
    item.light = 0;
    setOffsets(item, 5, 11);
  }
  for (Monster& m : monsters) {
    m.x = m.y = m.kind = m.animCounter = m.colourShift = m.homeX = m.homeY = m.direction = 0;
    m.speed = m.diagonalSpeed = 1;
  }
  const int16_t screenX = player.screenX, screenY = player.screenY;
  player = Player{};
  player.solid = 1;
  player.x = heroStartX;
  player.y = heroStartY;
  player.heldItem = startingItemKind;
  player.screenX = screenX;
  player.screenY = screenY;

  placeMonsters(firstBats);
  revivalColour = chooseRevivalColour();
  placeMonsters(theDragons);
  placeAllItems();
  placeOtherMonsters();
  spawnLoose = 1;
}
