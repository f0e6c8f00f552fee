// The world map itself, assets/map/world.txt: it keeps every rule against
// every layout a new game can make, and the game can be won on foot.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "lib/mapCheck.h"
#include "lib/mapSolver.h"
#include "lib/mapText.h"
#include "world/placement.h"
#include "world/worldFixture.h"

namespace {

class MapWorldTest : public WorldTest {
 protected:
  // Finds assets/map/world.txt three directories above this source file, copies sizeof map_.tiles
  // bytes of what readMapFile returned into map_, and collects every layout a new game can make.
  void SetUp() override {
    WorldTest::SetUp();
    const auto path =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets/map/world.txt";
    std::vector<uint8_t> tiles;
    std::string error;
    ASSERT_TRUE(readMapFile(path.string(), tiles, error)) << error;
    std::memcpy(map_.tiles, tiles.data(), sizeof map_.tiles);
    // Checks and the solver read worldMap, so it is pointed at this test's own map_ for the test's
    // lifetime.
    worldMap = &map_;
    layouts_ = newGameLayouts();
  }

  WorldMap map_;
  std::vector<Layout> layouts_;
};

TEST_F(MapWorldTest, EveryLayoutOfANewGameKeepsEveryRule) {
  ASSERT_EQ(layouts_.size(), 2u) << "key 7 lies on one of two tiles";
  for (const Layout& layout : layouts_) {
    // Each layout is applied before it is checked, so every layout is judged on its own.
    useLayout(layout);
    MapFigures figures;
    for (const MapProblem& p : checkWorld(&figures)) ADD_FAILURE() << describe(p);
    // These counts are fixed for the shipped map; a change to the map's gates, items or monsters
    // must change them here too.
    EXPECT_EQ(figures.gatesSealing, 23);
    EXPECT_EQ(figures.itemsChecked, 127);
    EXPECT_EQ(figures.monstersChecked, 71);
    // Printed for information only; these figures are not checked.
    std::printf("map: %d open tiles, %d dark; %d rooms mostly dark, %d lit\n", figures.openTiles, figures.darkTiles,
                figures.darkRooms, figures.litRooms);
  }
}

TEST_F(MapWorldTest, TheGameIsWonOnFootWithEveryKeyInReachAndEveryGateGuarding) {
  for (const Layout& layout : layouts_) {
    useLayout(layout);
    const Solution s = solveWorld();
    ASSERT_TRUE(s.won) << s.failure;
    EXPECT_TRUE(s.unreachableKeys.empty());
    // A gate that guards no tile fails the test and is named with its kind and tile.
    for (const GateGuard& g : s.gates)
      EXPECT_GT(g.guardedTiles, 0) << "gate " << g.kind << " at " << describe(g.tile) << " guards nothing";
    ASSERT_GE(s.route.size(), 2u);
    // The last leg must end on the chalice's home and the leg before it must fetch the chalice.
    EXPECT_EQ(s.route.back().to, (Tile{chaliceHomeX, chaliceHomeY}));
    EXPECT_EQ(s.route[s.route.size() - 2].goal, "the chalice");
    EXPECT_GE(s.roomsReached, 250) << "hardly a room is out of reach";
    std::printf("route: keys %s, %d gates, %d tiles walked, %d rooms crossed, %d of 256 rooms reached\n",
                keyNames(s.keysNeeded).c_str(), s.gatesOnRoute, s.routeTiles, s.roomsCrossed, s.roomsReached);
  }
}

// The journey the map is laid out for: keys behind earlier gates.
TEST_F(MapWorldTest, KeysComeInTheOrderOfTheJourney) {
  // Solves whatever layout SetUp leaves in place, without calling useLayout.
  const Solution s = solveWorld();
  // Each round is the set of keys that can be reached once every gate opened by the keys of the
  // earlier rounds is open.
  const std::vector<uint32_t> rounds = {
      keyBit(5),
      keyBit(2) | keyBit(6),
      keyBit(1) | keyBit(3) | keyBit(8) | keyBit(9) | keyBit(10) | keyBit(11),
      keyBit(7),
      keyBit(4),
  };
  EXPECT_EQ(s.waves, rounds);
  // Keys 1, 4, 8 and 9 are reached in the rounds above but the route does not need them.
  EXPECT_EQ(s.keysNeeded, keyBit(2) | keyBit(3) | keyBit(5) | keyBit(6) | keyBit(7) | keyBit(10) | keyBit(11));
}

}  // namespace
