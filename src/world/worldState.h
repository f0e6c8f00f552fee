// The world's state: the map, the hero, the monster and item tables and the
// values the game loop, the keyboard handler and the renderer share. The
// Player, Monster and Item records are laid out byte for byte as the saved
// game stores them.
#pragma once
#include <cstddef>
#include <cstdint>

#include "resources/pacing.h"  // lastTick, quitRequested

// ---- the map -------------------------------------------------------------

constexpr int mapColumns = 288;  // tiles across the world
constexpr int mapRows = 192;     // tiles down
constexpr int roomColumns = 18;  // tiles across a room
constexpr int roomRows = 12;
constexpr int roomWidth = roomColumns * 16;         // 288 pixels
constexpr int roomHeight = roomRows * 16;           // 192 pixels
constexpr int16_t worldMaxX = mapColumns * 16 - 1;  // 4607
constexpr int16_t worldMaxY = mapRows * 16 - 1;     // 3071

// Column by column: tile (tx, ty) is byte tx * 192 + ty.
struct WorldMap {
  uint8_t tiles[mapColumns * mapRows];
};
static_assert(sizeof(WorldMap) == 55296);

extern WorldMap* worldMap;  // taken at start-up; null until then

// What a probe outside the map finds: water, which blocks and is dark.
constexpr uint8_t outsideTile = 1;

uint8_t tileAt(int tx, int ty);
constexpr uint8_t tileClass(uint8_t tile) { return tile & 15; }
bool isBlocking(uint8_t tile);  // the whole byte in blockingTiles
bool isWalkable(uint8_t tile);  // the whole byte in walkableTiles
bool isDark(uint8_t tile);      // the whole byte in darkTiles
uint8_t variation(int tx, int ty, uint8_t mask);

// The tile and room under a world position (unsigned shifts and divisions).
constexpr int tileOf(int16_t pixel) { return uint16_t(pixel) >> 4; }
struct Room {
  int x, y;
  bool operator==(const Room&) const = default;
};
Room roomOf(int16_t x, int16_t y);

extern uint8_t tileLift[16];         // how far a sprite on a tile class is raised
extern uint8_t tileVariation[8][8];  // picks one of a tile class's four pictures
void fillTileLift();
void fillTileVariation();  // draws 64 or more random numbers

// ---- the hero ------------------------------------------------------------

#pragma pack(push, 1)
struct Player {
  uint8_t facing;  // 0 north, 1 north-east, 2 east ... 7 north-west
  uint8_t facesRight;
  uint8_t walkFrame;    // 1..7, advanced by the renderer
  uint8_t colourShift;  // 0, 8, ... 64
  int8_t light;         // 1..3 a light circle; -1..-3 a dark one
  uint8_t deathFrame;   // 0..9, or 20..29 for a death by fire
  int8_t heldItem;      // item kind, 0 for none
  int8_t swing;         // 1..5 weapon 13, 11..15 weapon 19
  uint8_t walking;
  uint8_t solid;  // 0: ghost mode
  uint8_t dying;
  uint8_t reserved1;
  int16_t x, y;
  int16_t viewTileX, viewTileY;  // the room shown, written by the renderer
  int16_t screenX, screenY;      // where the hero was last drawn
  int16_t pickupDelay;           // frames before another carried item is taken
  uint32_t keys;                 // bit k-1: key kind k (unaligned: copy it, never bind a reference)
  int16_t reserved2;
};

struct Monster {
  int16_t x, y;
  int16_t screenX, screenY;
  int16_t kind;  // MonsterKind (world/monsterKinds.h), 0 free
  int16_t animCounter;
  int16_t colourShift;  // a dragon's identity too
  int16_t homeX, homeY;
  int16_t direction;      // 0..7 as the hero's facing
  int16_t speed;          // pixels per straight step
  int16_t diagonalSpeed;  // pixels per axis on a diagonal step
  int8_t light;
  int8_t deathFrame;  // 0 alive
  uint8_t facesRight;
  int8_t breath;  // dragons: 1..10 wind-up, 11..26 fire
  uint8_t moving;
  uint8_t respawns;
  int8_t carriedItem;  // bats
  int8_t carryDelay;   // bats
};

struct Item {
  int16_t x, y;
  int16_t state;  // gates: -1 closed, 0..15 opening; pads: animation
  int16_t screenX, screenY;
  int16_t kind;  // 0 free
  uint8_t colourShift;
  int8_t light;
  int8_t drawOffsetX, drawOffsetY;
  uint8_t loose;  // a bat may take it
  uint8_t reserved[15];
};
#pragma pack(pop)

static_assert(sizeof(Player) == 32);
static_assert(offsetof(Player, light) == 4 && offsetof(Player, heldItem) == 6 && offsetof(Player, solid) == 9);
static_assert(offsetof(Player, reserved1) == 11 && offsetof(Player, x) == 12 && offsetof(Player, y) == 14);
static_assert(offsetof(Player, viewTileX) == 16 && offsetof(Player, viewTileY) == 18);
static_assert(offsetof(Player, screenX) == 20 && offsetof(Player, screenY) == 22);
static_assert(offsetof(Player, pickupDelay) == 24 && offsetof(Player, keys) == 26 && offsetof(Player, reserved2) == 30);
static_assert(sizeof(Monster) == 32);
static_assert(offsetof(Monster, kind) == 8 && offsetof(Monster, colourShift) == 12 && offsetof(Monster, homeX) == 14);
static_assert(offsetof(Monster, direction) == 18 && offsetof(Monster, speed) == 20 &&
              offsetof(Monster, diagonalSpeed) == 22);
static_assert(offsetof(Monster, light) == 24 && offsetof(Monster, deathFrame) == 25 &&
              offsetof(Monster, facesRight) == 26);
static_assert(offsetof(Monster, breath) == 27 && offsetof(Monster, moving) == 28 && offsetof(Monster, respawns) == 29);
static_assert(offsetof(Monster, carriedItem) == 30 && offsetof(Monster, carryDelay) == 31);
static_assert(sizeof(Item) == 32);
static_assert(offsetof(Item, state) == 4 && offsetof(Item, screenX) == 6 && offsetof(Item, kind) == 10);
static_assert(offsetof(Item, colourShift) == 12 && offsetof(Item, light) == 13 && offsetof(Item, drawOffsetX) == 14);
static_assert(offsetof(Item, drawOffsetY) == 15 && offsetof(Item, loose) == 16 && offsetof(Item, reserved) == 17);

// The eight ways the hero faces and a monster goes, clockwise from north.
enum Direction : uint8_t { north, northEast, east, southEast, south, southWest, west, northWest };
constexpr int directionCount = 8;
// Which way each goes across and down: -1, 0 or 1.
constexpr int8_t directionX[directionCount] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int8_t directionY[directionCount] = {-1, -1, 0, 1, 1, 1, 0, -1};

constexpr int monsterSlots = 100;
constexpr int itemSlots = 150;

extern Player player;
extern Monster monsters[monsterSlots];
extern Item items[itemSlots];

// ---- item kinds ----------------------------------------------------------

// Kinds 1..11 are the keys: key k opens the gate of kind 99 + k.
constexpr int16_t keyKind(int k) { return int16_t(k); }
constexpr int16_t gateKind(int key) { return int16_t(99 + key); }

enum ItemKind : int16_t {
  // things to carry (the hero holds one at a time) or to touch
  chaliceKind = 12,       // home to (207, 77) wins the game
  weaponKind = 13,        // the sword: slays skeletons, dragons, bats
  shieldKind = 14,        // saves the hero once
  brightLightKind = 15,   // the oil lamp: raises light to 2 when touched
  lanternKind = 16,       // carried: a circle of light 3
  dimLightKind = 17,      // the candle: raises light to 1 when touched
  mapScrollKind = 18,     // carried, no power
  fireWeaponKind = 19,    // the frost axe: slays fires
  fixedLightKind = 20,    // the brazier: lights its room, cannot be taken
  lureKind = 21,          // the dragon egg: draws the dragons to the hero
  boneKind = 22,          // carried, no power; a bat may take it
  gemKind = 23,           // carried, no power; a bat may take it
  wardKind = 24,          // the holy amulet: slays crawlers, wards off skeletons
  startingItemKind = 25,  // the walking staff the hero starts with
  ornamentKind = 26,      // the gravestones laid out in rows
  torchKind = 27,         // carried: a circle of light 2
  slowingKind = 28,       // the hourglass: monsters move every other frame
  crownKind = 29,         // carried, no power
  flameproofKind = 30,    // the salamander draught: a dragon's flame cannot burn
  // gates, kinds 100..110 (gateKind)
  firstGateKind = 100,
  lastGateKind = 110,
  // the teleporter pads, and where each one's traveller arrives (decoration)
  teleportPadKind = 200,
  returnPadKind = 201,
  teleportArrivalKind = 300,
  returnArrivalKind = 301,
  // large decorations, 400..413
  boulderKind = 400,
  berryBushKind = 401,
  roundTreeKind = 402,
  slenderTreeKind = 403,
  statueKind = 404,
  oakKind = 405,
  stumpKind = 406,
  signpostKind = 407,
  wellKind = 408,
  cratesKind = 409,
  barrelKind = 410,
  cartKind = 411,
  tentKind = 412,
  noticeBoardKind = 413,
  firstDecorationKind = boulderKind,
  lastDecorationKind = noticeBoardKind,
};

// The kind tests look at the low byte of the kind. (Inline: the collision
// routine asks for every item, for every body that moves.)
inline bool isKeyKind(int16_t kind) {
  const uint8_t k = uint8_t(kind);
  return k >= keyKind(1) && k <= keyKind(11);
}
inline bool isGateKind(int16_t kind) {
  const uint8_t k = uint8_t(kind);
  return k >= firstGateKind && k <= lastGateKind;
}
bool isCarryKind(int16_t kind);
// A kind the playfield draws: the keys and things to carry, the gates, the
// pads and their arrival marks, the large decorations.
bool isKnownItemKind(int16_t kind);

// ---- shared values -------------------------------------------------------

extern uint8_t spawnLoose;
extern uint8_t debugMode;
extern uint8_t framePacing;
extern int16_t pendingCommand;
extern uint8_t lastScanCode;
extern int16_t revivalColour;
extern int16_t liveMonsterCount;
extern int16_t liveItemCount;
extern uint32_t frameCounter;

// Everything above, lastTick and quitRequested back to zero, as when the program starts
// (the map stays).
void clearWorldState();
