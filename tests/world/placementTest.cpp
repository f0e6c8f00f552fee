/*
 * Checks how newGame fills the monster and item tables and sets up the hero, and how spawnMonster
 * and spawnItem take free slots during play, all on the WorldTest fixture's map. Expected slots
 * are compared field by field against tables of cases, with positions given as a tile times 16
 * plus an offset. Random draws are either left to the fixture's seed or scripted, so the tests
 * also pin down the order and the ranges of the draws newGame makes. The chalice tests show that
 * setting it down on its home tile counts a victory through the fixture's counter, whether by a
 * spawn, a swap or a bat.
 */
#include "world/monsters.h"
#include "world/movement.h"
#include "world/placement.h"
#include "world/worldFixture.h"

namespace {

using PlacementTest = WorldTest;

// Counts only slots whose kind is positive, so slot 0 and any slot with kind 0 or below are left
// out; every fullness check below uses this count.
int inUse(const auto& table) {
  int n = 0;
  for (const auto& slot : table) n += slot.kind > 0;
  return n;
}

TEST_F(PlacementTest, NewGameFillsSlotsInTableOrder) {
  newGame();
  // Slot 0 stays empty in both tables; the 127 items agree with a later test, where the first item
  // spawned in play lands in slot 128, the lowest free slot.
  EXPECT_EQ(inUse(monsters), 83);
  EXPECT_EQ(inUse(items), 127);
  EXPECT_EQ(monsters[0].kind, 0);
  EXPECT_EQ(items[0].kind, 0);

  struct MonsterCase {
    int slot;
    int16_t kind, tileX, tileY, colourShift;
    uint8_t respawns;
  } monsterCases[] = {
      {1, bat, 133, 163, 0, 0},      {2, bat, 133, 183, 0, 0},      {3, dragon, 0, 0, -8, 0},
      {11, dragon, 143, 0, -16, 0},  {12, dragon, 143, 191, 56, 0}, {13, fire, 149, 172, 0, 1},
      {24, fire, 24, 7, 0, 0},       {32, skeleton, 110, 29, 0, 1}, {35, skeleton, 45, 184, 0, 0},
      {36, crawler, 129, 17, 0, 1},  {43, crawler, 120, 57, 0, 0},  {44, skeleton, 109, 49, 0, 0},
      {53, skeleton, 109, 58, 0, 0}, {54, fire, 93, 49, 0, 0},      {63, fire, 93, 58, 0, 0},
      {64, crawler, 98, 186, 0, 0},  {83, skeleton, 123, 98, 0, 0},
  };
  for (const MonsterCase& c : monsterCases) {
    const Monster& m = monsters[c.slot];
    EXPECT_EQ(m.kind, c.kind) << c.slot;
    // Monsters stand at a tile's centre: slot 1's tile column 133 gives x = 133 * 16 + 8 = 2136.
    EXPECT_EQ(m.x, c.tileX * 16 + 8) << c.slot;
    EXPECT_EQ(m.y, c.tileY * 16 + 8) << c.slot;
    // A new monster's home is where it was placed, so homeX must equal x.
    EXPECT_EQ(m.homeX, m.x) << c.slot;
    EXPECT_EQ(m.colourShift, c.colourShift) << c.slot;
    EXPECT_EQ(m.respawns, c.respawns) << c.slot;
  }

  // Unlike monsters, items are given as raw pixels: gates sit at tile * 16 + 15 across, most other
  // kinds at tile * 16 + 7 on both axes, and the two arrival kinds at + 2 down.
  struct ItemCase {
    int slot;
    int16_t kind, x, y;
    uint8_t colourShift;
    int8_t light, offsetX, offsetY;
  } itemCases[] = {
      {1, gateKind(2), 255 * 16 + 15, 169 * 16 + 7, 0, 0, 15, 19},
      {16, gateKind(1), 127 * 16 + 15, 87 * 16 + 7, 148, 0, 15, 19},
      {8, gateKind(11), 109 * 16 + 15, 159 * 16 + 7, 232, 0, 15, 19},
      {24, keyKind(1), 91 * 16 + 7, 54 * 16 + 7, 0, 0, 5, 11},
      {43, chaliceKind, 105 * 16 + 7, 189 * 16 + 7, 0, 1, 5, 11},
      {39, lanternKind, 99 * 16 + 7, 40 * 16 + 7, 0, 3, 5, 11},
      {52, oakKind, 147 * 16 + 7, 162 * 16 + 7, 0, 0, 16, 48},
      {54, startingItemKind, 146 * 16 + 7, 162 * 16 + 7, 0, 0, 5, 11},
      {58, fixedLightKind, 6 * 16 + 7, 18 * 16 + 7, 0, 3, 5, 11},
      {70, barrelKind, 48 * 16 + 12, 125 * 16 + 9, 0, 0, 5, 18},
      {102, ornamentKind, 163 * 16 + 7, 160 * 16 + 7, 0, 0, 5, 11},
      {117, ornamentKind, 177 * 16 + 7, 163 * 16 + 7, 0, 0, 5, 11},
      {124, teleportPadKind, 135 * 16 + 7, 124 * 16 + 7, 0, 0, 11, 23},
      {125, teleportArrivalKind, 138 * 16 + 7, 1 * 16 + 2, 0, 0, 7, 0},
      {126, returnPadKind, 142 * 16 + 7, 1 * 16 + 7, 24, 0, 11, 23},
      {127, returnArrivalKind, 131 * 16 + 7, 124 * 16 + 2, 24, 0, 7, 0},
  };
  for (const ItemCase& c : itemCases) {
    const Item& item = items[c.slot];
    EXPECT_EQ(item.kind, c.kind) << c.slot;
    EXPECT_EQ(item.x, c.x) << c.slot;
    EXPECT_EQ(item.y, c.y) << c.slot;
    EXPECT_EQ(item.colourShift, c.colourShift) << c.slot;
    EXPECT_EQ(item.light, c.light) << c.slot;
    EXPECT_EQ(item.drawOffsetX, c.offsetX) << c.slot;
    EXPECT_EQ(item.drawOffsetY, c.offsetY) << c.slot;
    // Gates start in state -1 and every other kind in state 0, the same rule the fixture's
    // placeItem follows.
    EXPECT_EQ(item.state, isGateKind(c.kind) ? -1 : 0) << c.slot;
  }
  // Slots 75 to 101 are the 27 random decorations; only their kind is drawn, so either tree passes
  // here.
  for (int slot = 75; slot <= 101; ++slot)
    EXPECT_TRUE(items[slot].kind == roundTreeKind || items[slot].kind == slenderTreeKind) << slot;
  // Decorations take no pixel offset: slot 75 is on tile row 125, so y is 125 * 16 = 2000.
  EXPECT_EQ(items[75].y, 125 * 16) << "the random decorations stand on the tile's top edge";
}

TEST_F(PlacementTest, NewGameSetsTheHeroAndTheGlobals) {
  // These fields are first given values a new game must overwrite, so the test can tell reset
  // fields from kept ones: screenX survives and the rest are cleared.
  player.screenX = 77;
  player.keys = 0xFF;
  player.dying = 1;
  player.reserved1 = 9;
  debugMode = 1;
  newGame();
  // The hero starts at tile centres, 2136 = 133 * 16 + 8 and 2600 = 162 * 16 + 8, holding the
  // starting item.
  EXPECT_EQ(player.x, 2136);
  EXPECT_EQ(player.y, 2600);
  EXPECT_EQ(player.heldItem, startingItemKind);
  EXPECT_EQ(player.solid, 1);
  EXPECT_EQ(uint32_t{player.keys}, 0u);
  EXPECT_EQ(player.dying, 0);
  EXPECT_EQ(player.reserved1, 0);
  EXPECT_EQ(player.screenX, 77) << "the renderer's field is kept";
  EXPECT_EQ(debugMode, 0);
  // newGame leaves spawnLoose at 1, so any item spawned in play afterwards is marked loose.
  EXPECT_EQ(spawnLoose, 1);
}

TEST_F(PlacementTest, NewGameDrawsInTheTablesOrder) {
  // The revival colour first, then key 7's column, then the 27 decorations.
  std::vector<ScriptedDraw> draws = {{15, 4}, {2, 1}};
  // Each decoration draws from range 2; alternating 0 and 1 makes slot 75 a round tree and slot 76
  // a slender one.
  for (int i = 0; i < 27; ++i) draws.push_back({2, int16_t(i % 2)});
  script(draws);
  newGame();
  // Fails if newGame makes a draw out of this order or with another range, or leaves any of the 29
  // draws unused.
  expectScriptDone();
  // A draw of 4 from range 15 gives colour 16; the next test covers every value of that draw.
  EXPECT_EQ(revivalColour, 16);
  EXPECT_EQ(items[29].kind, keyKind(7));
  // A column draw of 1 puts key 7 in tile column 173, at pixel 173 * 16 + 7.
  EXPECT_EQ(items[29].x, 173 * 16 + 7);
  EXPECT_EQ(items[75].kind, roundTreeKind);
  EXPECT_EQ(items[76].kind, slenderTreeKind);
}

TEST_F(PlacementTest, RevivalColourTable) {
  // Draws 0 to 9 give (r - 2) * 8, from -16 up to 56, and draws 10 to 14 all give -16; for r = 4,
  // (4 - 2) * 8 = 16.
  const int16_t expected[15] = {-16, -8, 0, 8, 16, 24, 32, 40, 48, 56, -16, -16, -16, -16, -16};
  for (int16_t r = 0; r < 15; ++r) {
    // The zeros after the first draw only keep the script complete for each new game.
    std::vector<ScriptedDraw> draws = {{15, r}, {2, 0}};
    for (int i = 0; i < 27; ++i) draws.push_back({2, 0});
    script(draws);
    newGame();
    EXPECT_EQ(revivalColour, expected[r]) << r;
  }
}

TEST_F(PlacementTest, OnlyTheLooseKindsOfANewGameAreLoose) {
  newGame();
  for (const Item& item : items) {
    if (item.kind <= 0) continue;
    // In a new game only these four kinds start loose; every other placed item starts with loose
    // 0.
    const bool loose =
        item.kind == boneKind || item.kind == gemKind || item.kind == slowingKind || item.kind == flameproofKind;
    EXPECT_EQ(item.loose, loose ? 1 : 0) << item.kind;
  }
  // Slot 128 is the first free slot after the new game's 127 items, and an item placed in play is
  // loose because spawnLoose is 1.
  spawnItem(10, 10, torchKind);
  EXPECT_EQ(items[128].kind, torchKind);
  EXPECT_EQ(items[128].loose, 1) << "placed during play";
}

TEST_F(PlacementTest, FullTablesTakeNothingMoreAndSlotZeroStaysFree) {
  // There are far more requests than slots: beside slot 0 the monster table takes 99 and the item
  // table 149, and the remaining requests are dropped.
  for (int i = 0; i < 120; ++i) spawnMonster(1, 1, skeleton, 0, 0);
  for (int i = 0; i < 160; ++i) spawnItem(1, 1, mapScrollKind);
  EXPECT_EQ(inUse(monsters), 99);
  EXPECT_EQ(inUse(items), 149);
  EXPECT_EQ(monsters[0].kind, 0);
  EXPECT_EQ(items[0].kind, 0);
  // Freeing a slot in the middle shows that spawnItem takes the lowest free slot rather than
  // appending after the last one.
  items[77].kind = 0;
  spawnItem(3, 4, weaponKind);
  EXPECT_EQ(items[77].kind, weaponKind) << "the lowest free slot";
}

// Each kind's speeds, light, colour and load as a new game places it.
TEST_F(PlacementTest, EachKindOfMonsterStartsWithItsOwnSpeedLightAndLoad) {
  struct Case {
    int16_t kind, speed, diagonalSpeed;
    int8_t light;
    int16_t colourShift;  // placed with colour 24
    int8_t carriedItem;
  } cases[] = {
      {dragon, 3, 2, 3, 24, 0},          {fire, 2, 1, 2, 0, 0}, {skeleton, 2, 1, 0, 0, 0}, {crawler, 1, 1, 0, 0, 0},
      {bat, 3, 2, 0, 0, flameproofKind},
  };
  // Each case clears the world so the spawn lands in slot 1; only the dragon keeps the colour 24
  // it was given, and only the bat carries an item.
  for (const Case& c : cases) {
    clearWorldState();
    spawnMonster(5, 5, c.kind, 24, 0);
    const Monster& m = monsters[1];
    EXPECT_EQ(m.kind, c.kind);
    EXPECT_EQ(m.speed, c.speed) << c.kind;
    EXPECT_EQ(m.diagonalSpeed, c.diagonalSpeed) << c.kind;
    EXPECT_EQ(m.light, c.light) << c.kind;
    EXPECT_EQ(m.colourShift, c.colourShift) << c.kind;
    EXPECT_EQ(m.carriedItem, c.carriedItem) << c.kind;
  }
}

TEST_F(PlacementTest, SpawnKeepsWhatTheSlotsLastMonsterWasDoing) {
  // Spawning sets kind, colour, light and the kind's other values, but leaves moving as the slot's
  // last monster had it.
  monsters[1].moving = 1;
  spawnMonster(5, 5, dragon, 24, 0);
  EXPECT_EQ(monsters[1].moving, 1);
  EXPECT_EQ(monsters[1].colourShift, 24);
  EXPECT_EQ(monsters[1].light, 3);
  // The last argument sets respawns; the bat comes out with colour 0 although it was given 24.
  spawnMonster(5, 6, bat, 24, 1);
  EXPECT_EQ(monsters[2].colourShift, 0);
  EXPECT_EQ(monsters[2].carriedItem, flameproofKind);
  EXPECT_EQ(monsters[2].respawns, 1);
}

TEST_F(PlacementTest, TheChaliceOnItsHomeTileWins) {
  // Spawning the chalice on tile (207, 77) counts a victory and moves the hero from 1000 to 984,
  // one tile to the left; another tile or another kind counts nothing more.
  player.x = 1000;
  spawnItem(207, 77, chaliceKind);
  EXPECT_EQ(victories, 1);
  EXPECT_EQ(player.x, 984);
  spawnItem(207, 78, chaliceKind);
  spawnItem(207, 77, weaponKind);
  EXPECT_EQ(victories, 1);

  // With every slot taken the chalice cannot be placed, and the victory depends on its placing,
  // not on the call.
  for (Item& item : items) item.kind = mapScrollKind;
  spawnItem(207, 77, chaliceKind);
  EXPECT_EQ(victories, 1) << "no free slot: no chalice, no victory";
}

// Whoever puts the chalice down on its home tile wins: a swap, a bat.
TEST_F(PlacementTest, EveryWayOfPuttingTheChaliceHomeWins) {
  // The home tile's pixel, at + 7 on both axes like most items.
  const int16_t homeX = chaliceHomeX * 16 + 7, homeY = chaliceHomeY * 16 + 7;
  player.x = homeX;
  player.y = homeY;
  player.heldItem = chaliceKind;
  // A map scroll lies 5 pixels right of home, so moving onto it swaps it for the held chalice,
  // which is put down at home.
  placeItem(5, mapScrollKind, homeX + 5, homeY);
  int16_t x = homeX + 5, y = homeY;
  resolveMove(player.x, player.y, x, y, 4, 1);
  EXPECT_EQ(victories, 1) << "a swap";
  // As with the spawn, the win moves the hero one tile, 16 pixels, to the left.
  EXPECT_EQ(player.x, homeX - 16);

  // The tables are emptied so the bat's drop finds a free slot; the script lists the three draws
  // its update must make, in this order.
  for (Item& item : items) item.kind = 0;
  Monster& m = placeMonster(1, bat, homeX + 1, homeY + 1);
  m.carriedItem = chaliceKind;
  script({{80, 1}, {20, 1}, {500, 0}});
  updateMonster(1);
  expectScriptDone();
  EXPECT_EQ(victories, 2) << "a bat dropping it";
}

}  // namespace
