// The bot's judgement: which tiles a monster could strike, how the way is
// mapped round gates and carried things, and where the next step goes when
// a monster stands in the way.
#include <gtest/gtest.h>

#include "dangers.h"
#include "routeMap.h"
#include "steering.h"
#include "world/worldFixture.h"

namespace {

class BotTest : public WorldTest {
 protected:
  static void putHero(Tile t) {
    player.x = int16_t(t.x * 16 + 8);
    player.y = int16_t(t.y * 16 + 8);
  }
  static Monster& placeAt(int16_t kind, Tile t) {
    return placeMonster(1, kind, int16_t(t.x * 16 + 8), int16_t(t.y * 16 + 8));
  }
  static bool unsafe(Tile t) { return judgeDangers(Tile{0, 0}, Tile{35, 23}, 6).at(t); }
};

TEST_F(BotTest, AMonsterIsADangerOnlyToAHeroItCanStrike) {
  struct Case {
    int16_t kind;
    int8_t held;
    int8_t breath;
    Tile at;
    bool unsafe;
  };
  const Tile monster{8, 5};
  const Case cases[] = {
      {skeleton, 0, 0, monster, true},
      {skeleton, weaponKind, 0, monster, false},
      {skeleton, wardKind, 0, monster, false},
      {crawler, weaponKind, 0, monster, true},
      {crawler, wardKind, 0, monster, false},
      {fire, wardKind, 0, {9, 5}, true},
      {fire, fireWeaponKind, 0, monster, false},
      {skeleton, 0, 0, {8, 7}, false},
      {bat, 0, 0, monster, false},
      {dragon, 0, 0, {11, 5}, false},  // not breathing
      {dragon, 0, 5, {11, 5}, true},
      {dragon, 0, 5, {5, 5}, true},  // 48 pixels either side
      {dragon, 0, 5, {9, 5}, false},
      {dragon, 0, 5, {11, 6}, false},  // too near, off its row
      {dragon, flameproofKind, 5, {11, 5}, false},
  };
  putHero(Tile{2, 2});
  for (const Case& c : cases) {
    placeAt(c.kind, monster).breath = c.breath;
    player.heldItem = c.held;
    EXPECT_EQ(unsafe(c.at), c.unsafe) << "monster kind " << c.kind << ", held " << int(c.held) << ", tile "
                                      << describe(c.at);
  }
}

TEST_F(BotTest, AWalkerOfAnotherRoomIsJudgedWhereEnteringPutsItBack) {
  putHero(Tile{5, 5});                          // room (0, 0)
  Monster& m = placeAt(skeleton, Tile{20, 5});  // at home in room (1, 0)
  m.x = int16_t(30 * 16 + 8);                   // wandered off in its room
  EXPECT_TRUE(unsafe(Tile{20, 5}));
  EXPECT_FALSE(unsafe(Tile{30, 5}));
  m.deathFrame = 1;  // dead, and stays dead
  EXPECT_FALSE(unsafe(Tile{20, 5}));
  m.respawns = 1;  // dead, but back at home when the hero comes
  EXPECT_TRUE(unsafe(Tile{20, 5}));
  putHero(Tile{25, 5});  // in its room: where it lies, dead
  EXPECT_FALSE(unsafe(Tile{20, 5}));
}

TEST_F(BotTest, TheWayGoesThroughGatesWithTheirKeyAndRoundCarriedThings) {
  for (int x = 0; x < 12; ++x)
    for (int y = 0; y < 6; ++y)
      if (y != 2 && !(y == 4 && x >= 3 && x <= 8)) setTile(x, y, 7);
  // Row 2 is a corridor from (0, 2) to (11, 2) with a gate in it; row 4 a
  // pocket joined to nothing.
  placeItem(1, gateKind(3), int16_t(5 * 16 + 15), int16_t(2 * 16 + 7));
  learnWorld();
  EXPECT_GE(mapRouteTo(Tile{11, 2}, 0).distanceFrom(Tile{0, 2}), farAway);
  EXPECT_EQ(mapRouteTo(Tile{11, 2}, keyBit(3)).distanceFrom(Tile{0, 2}), 11);

  for (int x = 0; x < 12; ++x) setTile(x, 3, 2);  // a second row beside the corridor, round the gate too
  learnWorld();
  placeItem(2, crownKind, int16_t(8 * 16 + 7), int16_t(2 * 16 + 7));
  const RouteMap route = mapRouteTo(Tile{11, 2}, keyBit(3));
  EXPECT_EQ(route.distanceFrom(Tile{0, 2}), 13) << "round the crown by the second row";
  EXPECT_EQ(mapRouteTo(Tile{8, 2}, keyBit(3)).distanceFrom(Tile{0, 2}), 8) << "the crown as the goal";
}

TEST_F(BotTest, AMonsterInACorridorIsWaitedForAndOneInTheOpenWalkedRound) {
  for (int x = 0; x < 24; ++x)
    for (int y = 0; y < 12; ++y)
      if (y != 5) setTile(x, y, 7);
  learnWorld();
  putHero(Tile{3, 5});
  const RouteMap route = mapRouteTo(Tile{16, 5}, 0);
  auto stepFrom = [&](Tile hero) {
    return chooseStep(route, judgeDangers(Tile{hero.x - 12, hero.y - 9}, Tile{hero.x + 12, hero.y + 9}, 6), hero);
  };
  EXPECT_EQ(stepFrom(Tile{3, 5}).to, (Tile{4, 5}));

  placeAt(crawler, Tile{8, 5});
  Step step = stepFrom(Tile{3, 5});
  EXPECT_FALSE(step.forward);
  EXPECT_EQ(step.to, (Tile{3, 5})) << "waits where it is safe";
  step = stepFrom(Tile{7, 5});
  EXPECT_EQ(step.to, (Tile{6, 5})) << "steps back out of reach";

  for (int x = 0; x < 24; ++x) setTile(x, 6, 2);  // the corridor widens to two rows
  learnWorld();
  const RouteMap wide = mapRouteTo(Tile{16, 5}, 0);
  step = chooseStep(wide, judgeDangers(Tile{0, 0}, Tile{15, 14}, 6), Tile{3, 5});
  EXPECT_TRUE(step.forward);
}

}  // namespace
