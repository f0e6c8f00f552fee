// The solver on small worlds cut into rock: keys behind gates, a spare key,
// a key locked behind its own gate, a gate that guards nothing, a journey
// by teleporter; and the tile walk it relies on, against the real routine.
#include <gtest/gtest.h>

#include <cstring>

#include "lib/mapSolver.h"
#include "world/placement.h"
#include "world/worldFixture.h"

namespace {

class MapSolverTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    std::memset(worldMap->tiles, 15, sizeof worldMap->tiles);
  }

  static void carve(int x0, int y0, int x1, int y1, uint8_t tile = 2) {
    for (int x = x0; x <= x1; ++x)
      for (int y = y0; y <= y1; ++y) setTile(x, y, tile);
  }
  static void startAt(int tx, int ty) {
    player.x = int16_t(tx * 16 + 8);
    player.y = int16_t(ty * 16 + 8);
  }
  // A corridor along the chalice's home row, from the hero at x = 196 east to the home at 207.
  static void corridorHome() {
    carve(195, 77, 210, 77);
    startAt(196, 77);
  }
};

TEST_F(MapSolverTest, KeysOpenGatesOneAfterAnotherToTheChaliceAndHome) {
  corridorHome();
  spawnItem(197, 77, keyKind(3));  // a spare key on the way
  spawnItem(198, 77, keyKind(1));
  spawnItem(200, 77, gateKind(1));  // shuts tiles 200 and 201
  spawnItem(202, 77, chaliceKind);
  spawnItem(203, 77, keyKind(2));
  spawnItem(205, 77, gateKind(2));
  const Solution s = solveWorld();
  ASSERT_TRUE(s.won) << s.failure;
  EXPECT_EQ(s.keysNeeded, keyBit(1) | keyBit(2));
  EXPECT_EQ(s.waves, (std::vector<uint32_t>{keyBit(1) | keyBit(3), keyBit(2)}));

  ASSERT_EQ(s.route.size(), 4u);
  const char* goals[] = {"key 1", "key 2", "the chalice", "the chalice's home"};
  const int tiles[] = {2, 5, 1, 5};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(s.route[i].goal, goals[i]);
    EXPECT_EQ(s.route[i].tiles, tiles[i]) << goals[i];
  }
  EXPECT_EQ(s.route[0].keysTaken, (std::vector<int16_t>{3, 1}));
  EXPECT_EQ(s.route[1].gatesOpened, std::vector<int>{3});
  EXPECT_EQ(s.route[3].gatesOpened, std::vector<int>{6});
  EXPECT_EQ(s.routeTiles, 13);
  EXPECT_EQ(s.roomsCrossed, 1);  // column 198 starts room 11
  EXPECT_EQ(s.roomsOnRoute, 2);
  EXPECT_EQ(s.gatesOnRoute, 2);
  EXPECT_TRUE(s.unreachableKeys.empty());
}

TEST_F(MapSolverTest, AKeyBehindItsOwnGateIsNeverHadAndTheGameIsLost) {
  corridorHome();
  spawnItem(202, 77, chaliceKind);
  spawnItem(205, 77, gateKind(1));
  spawnItem(208, 77, keyKind(1));
  const Solution s = solveWorld();
  EXPECT_FALSE(s.won);
  EXPECT_EQ(s.failure, "the chalice's home cannot be reached");
  EXPECT_EQ(s.unreachableKeys, std::vector<int>{3});
  ASSERT_EQ(s.gates.size(), 1u);
  EXPECT_EQ(s.gates[0].guardedTiles, 0) << "never opened, it keeps out nothing it could let in";
}

TEST_F(MapSolverTest, AGateWithAWayAroundItGuardsNothing) {
  corridorHome();
  carve(199, 76, 202, 76);  // a loop past tiles 200 and 201
  spawnItem(202, 77, chaliceKind);
  spawnItem(200, 77, gateKind(1));
  spawnItem(198, 77, keyKind(1));
  spawnItem(204, 77, gateKind(2));
  spawnItem(197, 77, keyKind(2));
  const Solution s = solveWorld();
  ASSERT_TRUE(s.won) << s.failure;
  ASSERT_EQ(s.gates.size(), 2u);
  EXPECT_EQ(s.gates[0].guardedTiles, 0);
  EXPECT_EQ(s.gates[1].guardedTiles, 5);  // 206 to 210
  EXPECT_EQ(s.keysNeeded, keyBit(2));
}

TEST_F(MapSolverTest, TheTeleporterCarriesTheRouteAcrossTheWorld) {
  // The pad at (135, 124) leads to (138, 1), the one at (142, 1) back to (131, 124).
  carve(130, 123, 136, 125);
  startAt(133, 123);
  spawnItem(135, 124, teleportPadKind);
  carve(136, 1, 143, 1);
  spawnItem(140, 1, chaliceKind);
  spawnItem(142, 1, returnPadKind);
  carve(136, 124, 207, 124);  // a long road from the pads' room to the home
  carve(207, 77, 207, 123);
  const Solution s = solveWorld();
  ASSERT_TRUE(s.won) << s.failure;
  ASSERT_EQ(s.route.size(), 2u);
  EXPECT_EQ(s.route[0].teleports, 1);
  EXPECT_EQ(s.route[0].tiles, 3 + 2);  // to the pad, then from the arrival to the chalice
  EXPECT_EQ(s.route[1].teleports, 1);
  EXPECT_EQ(s.route[1].tiles, 2 + 7 + 71 + 47);  // round the pad, not over it, on the way back
  EXPECT_EQ(s.roomsReached, 10);
}

// The solver walks tiles; bodies move pixel by pixel through resolveMove. On
// rock holed by a scatter of floor, with gaps one tile wide and tiles that
// touch only at a corner, both must find the same tiles.
TEST_F(MapSolverTest, TheTileWalkReachesExactlyWhereABodyCan) {
  const Tile low{20, 20}, high{35, 31};
  for (int x = low.x; x <= high.x; ++x)
    for (int y = low.y; y <= high.y; ++y)
      if (((uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u) * 2654435761u) >> 29 >= 2) setTile(x, y, 2);
  setTile(27, 25, 2);
  startAt(27, 25);
  spawnItem(30, 27, gateKind(1));  // a closed gate, which both must respect
  const WorldGraph graph = worldGraph();
  const Walk w = walk(graph, graph.start, 0);
  const std::vector<uint8_t> body = bodyTiles(player.x, player.y, low, high);
  int reached = 0;
  for (int y = low.y; y <= high.y; ++y)
    for (int x = low.x; x <= high.x; ++x) {
      if (y == 27 && (x == 30 || x == 31)) continue;  // a body may stand in the gate's tiles, off its bar
      const bool byBody = body[size_t((y - low.y) * (high.x - low.x + 1) + (x - low.x))];
      EXPECT_EQ(w.reaches({x, y}), byBody) << describe(Tile{x, y});
      reached += byBody;
    }
  EXPECT_GT(reached, 40) << "the scatter should leave a good part open";
}

}  // namespace
