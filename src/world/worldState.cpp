/*
 * Defines the shared world globals, tests tiles for their classes, and fills the two tile tables.
 * Each class set is a 16-bit mask with one bit per class. A probe outside the map, or made before
 * the map is taken, finds outsideTile. fillTileVariation draws from the game's one generator, so
 * calling it shifts every later draw. clearWorldState resets the records and shared values, but
 * not the map or the tile tables.
 */
#include "world/worldState.h"

#include <cstring>
#include <initializer_list>

#include "resources/pacing.h"
#include "world/random.h"
#include "world/worldScreens.h"
#include "world/worldSounds.h"

WorldMap* worldMap = nullptr;
uint8_t tileLift[16];
uint8_t tileVariation[8][8];

Player player;
Monster monsters[monsterSlots];
Item items[itemSlots];

uint8_t spawnLoose, debugMode, framePacing, lastScanCode;
int16_t pendingCommand, revivalColour, liveMonsterCount, liveItemCount;
uint32_t frameCounter;

// Until the game connects them, the hooks do nothing.
WorldScreens worldScreens{[] {}, [] {}, [] {}};
WorldSounds worldSounds{[](SoundEffect) {}};

namespace {

// A byte of 16 or more is in no set. For example, setOf({1, 5}) is 0x22, and tile 5 finds bit 5
// set.
bool inSet(uint8_t tile, uint16_t members) { return tile < 16 && (members >> tile & 1); }

constexpr uint16_t setOf(std::initializer_list<int> tiles) {
  uint16_t bits = 0;
  for (int t : tiles) bits = uint16_t(bits | 1 << t);
  return bits;
}

// Blocking and walkable are disjoint and together cover 0..15; darkness overlaps both.
constexpr uint16_t blockingTiles = setOf({1, 5, 7, 9, 10, 11, 13, 14, 15});
constexpr uint16_t walkableTiles = setOf({0, 2, 3, 4, 6, 8, 12});
constexpr uint16_t darkTiles = setOf({0, 1, 4, 5, 7});

}  // namespace

uint8_t tileAt(int tx, int ty) {
  // Column-major: (2, 3) is byte 2 × 192 + 3 = 387.
  if (!worldMap || tx < 0 || tx >= mapColumns || ty < 0 || ty >= mapRows) return outsideTile;
  return worldMap->tiles[tx * mapRows + ty];
}

bool isBlocking(uint8_t tile) { return inSet(tile, blockingTiles); }
bool isWalkable(uint8_t tile) { return inSet(tile, walkableTiles); }
bool isDark(uint8_t tile) { return inSet(tile, darkTiles); }

uint8_t variation(int tx, int ty, uint8_t mask) {
  // Folding by absolute value, then mod 8, makes -3 and 3 both use column 3.
  const int column = (tx < 0 ? -tx : tx) % 8, row = (ty < 0 ? -ty : ty) % 8;
  return tileVariation[column][row] & mask;
}

// The unsigned cast wraps negatives: x = -1 becomes 65535, which gives room column 227.
Room roomOf(int16_t x, int16_t y) { return Room{uint16_t(x) / roomWidth, uint16_t(y) / roomHeight}; }

void fillTileLift() {
  // Cleared first, so classes not listed below are raised by 0.
  std::memset(tileLift, 0, sizeof tileLift);
  tileLift[5] = 12;
  tileLift[7] = 20;
  tileLift[10] = 10;
  tileLift[11] = 10;
  tileLift[13] = 12;
  tileLift[14] = 18;
  tileLift[15] = 20;
}

// 0 comes up 7 times in 16, each of 1, 2 and 3 three times in 16.
void fillTileVariation() {
  for (auto& column : tileVariation)
    for (uint8_t& cell : column) cell = random(4) != 0 ? uint8_t(random(4)) : 0;
}

bool isCarryKind(int16_t kind) {
  // Only the low byte is compared, so kind 268 (0x10C) passes as chaliceKind.
  switch (uint8_t(kind)) {
    case chaliceKind:
    case weaponKind:
    case shieldKind:
    case lanternKind:
    case mapScrollKind:
    case fireWeaponKind:
    case lureKind:
    case boneKind:
    case gemKind:
    case wardKind:
    case torchKind:
    case slowingKind:
    case crownKind:
    case flameproofKind: return true;
    default: return false;
  }
}

bool isKnownItemKind(int16_t k) {
  // Unlike the other kind tests, this one compares the whole value; 1..30 are the keys and things
  // to carry.
  return (k >= keyKind(1) && k <= flameproofKind) || (k >= firstGateKind && k <= lastGateKind) ||
         k == teleportPadKind || k == returnPadKind || k == teleportArrivalKind || k == returnArrivalKind ||
         (k >= firstDecorationKind && k <= lastDecorationKind);
}

void clearWorldState() {
  // The records are plain data, so the tables are zeroed whole; every kind then reads as 0,
  // meaning free.
  player = Player{};
  std::memset(monsters, 0, sizeof monsters);
  std::memset(items, 0, sizeof items);
  spawnLoose = debugMode = framePacing = quitRequested = lastScanCode = 0;
  pendingCommand = revivalColour = liveMonsterCount = liveItemCount = 0;
  frameCounter = 0;
  lastTick = 0;
}
