/*
 * Checks the world state's map and tile rules: tiles stored column by column with water returned
 * off the map, the tile predicates, the 8 by 8 variation table and its draws, the wall lift table,
 * the seeded random numbers and the item-kind ranges.
 */
#include "world/worldFixture.h"

namespace {

using WorldStateTest = WorldTest;

TEST_F(WorldStateTest, MapIsStoredColumnByColumnAndWaterLiesAllAround) {
  // Tiles are stored column by column at tx * 192 + ty, so (5, 7) is this byte while (7, 5) is
  // still floor.
  worldMap->tiles[5 * 192 + 7] = 9;
  EXPECT_EQ(tileAt(5, 7), 9);
  EXPECT_EQ(tileAt(7, 5), 2);
  // Just past each edge, at column 288 or row 192, and far beyond, tileAt answers 1, a blocking
  // tile.
  for (auto [tx, ty] : {std::pair{-1, 0}, {288, 0}, {0, -1}, {0, 192}, {4095, 4095}}) {
    EXPECT_EQ(tileAt(tx, ty), 1) << tx << "," << ty;
    EXPECT_TRUE(isBlocking(tileAt(tx, ty)));
  }
  worldMap = nullptr;
  EXPECT_EQ(tileAt(3, 3), 1) << "no map yet: all water";
}

TEST_F(WorldStateTest, TileSetsTestTheWholeByteAndClassesTheLowFourBits) {
  struct Case {
    uint8_t tile;
    bool blocking, walkable, dark;
    uint8_t tileClass;
  } cases[] = {
      {0, false, true, true, 0},      {1, true, false, true, 1},    {2, false, true, false, 2},
      {5, true, false, true, 5},      {8, false, true, false, 8},   {9, true, false, false, 9},
      {12, false, true, false, 12},   {15, true, false, false, 15}, {23, false, false, false, 7},
      {255, false, false, false, 15},
  };
  // The flags test the whole byte, so 23 and 255 are neither blocking nor walkable, while the
  // class keeps only the low four bits: 23 & 15 = 7.
  for (const Case& c : cases) {
    EXPECT_EQ(isBlocking(c.tile), c.blocking) << int(c.tile);
    EXPECT_EQ(isWalkable(c.tile), c.walkable) << int(c.tile);
    EXPECT_EQ(isDark(c.tile), c.dark) << int(c.tile);
    EXPECT_EQ(tileClass(c.tile), c.tileClass) << int(c.tile);
  }
}

TEST_F(WorldStateTest, VariationRepeatsEveryEightTilesAndMirrorsNegatives) {
  fillTileVariation();
  for (int tx = -20; tx < 20; ++tx)
    for (int ty = -20; ty < 20; ++ty) {
      // Negative coordinates use their absolute value, so (-3, 10) reads cell (3, 2); a third
      // argument of 3 keeps the result at most 3.
      ASSERT_EQ(variation(tx, ty, 255), tileVariation[std::abs(tx) % 8][std::abs(ty) % 8]);
      ASSERT_LE(variation(tx, ty, 3), 3);
    }
  EXPECT_EQ(variation(-3, 10, 3), variation(3, 2, 3));
}

TEST_F(WorldStateTest, VariationDrawsASecondNumberOnlyAfterANonZeroFirst) {
  // Cell (0,0): 0 then nothing; cell (0,1): 2 then 3; the rest 0.
  std::vector<ScriptedDraw> draws = {{4, 0}, {4, 2}, {4, 3}};
  // Cells (0,0) and (0,1) take three draws between them, and each of the other 62 cells takes a
  // single 0: 65 draws from range 4 in all.
  for (int i = 2; i < 64; ++i) draws.push_back({4, 0});
  script(draws);
  fillTileVariation();
  expectScriptDone();
  EXPECT_EQ(tileVariation[0][0], 0);
  EXPECT_EQ(tileVariation[0][1], 3);
}

TEST_F(WorldStateTest, TileLiftRaisesWallsOnly) {
  // Filling with 99 first shows that fillTileLift writes every one of the 16 entries.
  std::memset(tileLift, 99, sizeof tileLift);
  fillTileLift();
  const uint8_t expected[16] = {0, 0, 0, 0, 0, 12, 0, 20, 0, 0, 10, 10, 0, 12, 18, 20};
  EXPECT_EQ(std::memcmp(tileLift, expected, 16), 0);
}

TEST_F(WorldStateTest, RandomIsRepeatableAndWithinRange) {
  seedRandom(777);
  std::vector<int> first;
  for (int i = 0; i < 100; ++i) first.push_back(random(15));
  seedRandom(777);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(random(15), first[size_t(i)]);
  int counts[15] = {};
  for (int i = 0; i < 15000; ++i) {
    const int r = random(15);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 15);
    ++counts[r];
  }
  // 15000 draws over 15 values average 1000 each; a spread of 150 either way is allowed.
  for (int c : counts) EXPECT_NEAR(c, 1000, 150);
  EXPECT_EQ(random(1), 0);
}

TEST_F(WorldStateTest, ItemKindTestsUseTheLowByte) {
  EXPECT_TRUE(isKeyKind(1));
  EXPECT_TRUE(isKeyKind(11));
  EXPECT_FALSE(isKeyKind(12));
  // 256 + 3 is a key because only the low byte, 3, is tested.
  EXPECT_TRUE(isKeyKind(256 + 3));
  EXPECT_TRUE(isGateKind(100));
  EXPECT_TRUE(isGateKind(110));
  EXPECT_FALSE(isGateKind(111));
  for (int k : {12, 13, 14, 16, 18, 19, 21, 22, 23, 24, 27, 28, 29, 30}) EXPECT_TRUE(isCarryKind(int16_t(k))) << k;
  for (int k : {11, 15, 17, 20, 25, 26, 31, 200}) EXPECT_FALSE(isCarryKind(int16_t(k))) << k;
}

}  // namespace
