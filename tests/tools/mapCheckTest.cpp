// The map's rules, each broken on a small world: solid rock with a room
// carved round the hero, and items and monsters spawned as a new game would.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lib/mapCheck.h"
#include "world/placement.h"
#include "world/worldFixture.h"

namespace {

class MapCheckTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Three kinds of rock, so that no room is filler until a test makes one.
    for (int x = 0; x < mapColumns; ++x)
      for (int y = 0; y < mapRows; ++y) setTile(x, y, uint8_t((x + y) % 3 == 0 ? 15 : (x + y) % 3 == 1 ? 13 : 7));
    carve(5, 5, 12, 10);
    player.x = 8 * 16 + 8;
    player.y = 6 * 16 + 8;
  }

  static void carve(int x0, int y0, int x1, int y1, uint8_t tile = 2) {
    for (int x = x0; x <= x1; ++x)
      for (int y = y0; y <= y1; ++y) setTile(x, y, tile);
  }

  // Every problem, one line each; empty when the world is sound.
  static std::string problems() {
    std::string text;
    for (const MapProblem& p : checkWorld()) text += describe(p) + "\n";
    return text;
  }
};

TEST_F(MapCheckTest, ARoomOfFloorRoundTheHeroIsSound) { EXPECT_EQ(problems(), ""); }

TEST_F(MapCheckTest, TheOuterRingMustBlockAllRound) {
  carve(0, 40, 0, 40);
  carve(100, 191, 100, 191);
  carve(287, 0, 287, 0, 8);
  EXPECT_EQ(problems(),
            "(0, 40): the world's outer ring is open here\n"
            "(100, 191): the world's outer ring is open here\n"
            "(287, 0): the world's outer ring is open here\n");
}

TEST_F(MapCheckTest, TheHeroMustStartOnFloorFreeToWalkAndInSight) {
  struct Case {
    const char* name;
    void (*build)();
    const char* expected;
  } cases[] = {
      {"on a wall", [] { setTile(8, 6, 14); }, "(8, 6): the hero starts on a blocking tile\n"},
      {"in a pocket",
       [] {
         for (int x = 7; x <= 9; ++x)
           for (int y = 5; y <= 7; ++y)
             if (x != 8 || y != 6) setTile(x, y, 15);
       },
       "(8, 6): the hero starts shut in his tile\n"},
      {"behind a tall wall", [] { setTile(8, 7, 15); },
       "(8, 6): the hero starts hidden behind the wall south of him\n"},
      {"beside a hedge, which is low", [] { setTile(8, 7, 10); }, ""},
  };
  for (const Case& c : cases) {
    SetUp();
    c.build();
    EXPECT_EQ(problems(), c.expected) << c.name;
  }
}

TEST_F(MapCheckTest, ItemsMustStandOnFloorInSightAndWithinReach) {
  carve(30, 5, 33, 8);           // a closed room no one can enter
  spawnItem(13, 7, weaponKind);  // a weapon in the rock beside the room
  spawnItem(6, 6, keyKind(5));   // a key with a castle wall just south of it
  setTile(6, 7, 15);
  spawnItem(31, 6, lanternKind);    // a lantern in the closed room
  spawnItem(32, 6, berryBushKind);  // decorations need not be reached
  EXPECT_EQ(problems(),
            "(13, 7): item kind 13 stands on a blocking tile\n"
            "(6, 6): item kind 5 is hidden behind the wall south of it\n"
            "(31, 6): item kind 16 cannot be reached, every gate open\n");
}

TEST_F(MapCheckTest, WalkingMonstersMustBeFreeToWalkButDragonsFly) {
  carve(20, 20, 20, 20);  // a pocket of one tile
  spawnMonster(20, 20, fire, 0, 0);
  spawnMonster(13, 6, skeleton, 0, 0);  // in the rock
  spawnMonster(6, 6, crawler, 0, 0);    // in the room: fine
  spawnMonster(50, 50, dragon, 8, 0);   // over rock: fine
  EXPECT_EQ(problems(),
            "(20, 20): monster kind 2 cannot walk out of its tile\n"
            "(13, 6): monster kind 3 stands on a blocking tile\n");
}

// A wall along row 8 splits the room in two; each case opens doorways in it
// and stands gate 100 (its post at the east edge of tile 8) there.
TEST_F(MapCheckTest, AGateMustSealTheOnePassageItStandsIn) {
  struct Case {
    const char* name;
    int doorFrom, doorTo, otherDoor;  // open tiles of the wall row; -1: no other doorway
    int gateX, gateY;
    const char* expected;
  } cases[] = {
      {"a doorway two tiles wide", 8, 9, -1, 8, 8, ""},
      {"a doorway three tiles wide", 8, 10, -1, 8, 8,
       "(8, 8): gate 100 does not seal its passage: there is a way around it\n"},
      {"a second doorway", 8, 9, 6, 8, 8, "(8, 8): gate 100 does not seal its passage: there is a way around it\n"},
      {"half in the wall", 8, 8, -1, 8, 8, "(8, 8): gate 100 stands on a wall: both its tiles must be open\n"},
      {"out in the room", 8, 9, -1, 9, 6, "(9, 6): gate 100 does not seal its passage: there is a way around it\n"},
  };
  for (const Case& c : cases) {
    SetUp();
    carve(5, 8, 12, 8, 15);
    carve(c.doorFrom, 8, c.doorTo, 8);
    if (c.otherDoor >= 0) carve(c.otherDoor, 8, c.otherDoor, 8);
    spawnItem(int16_t(c.gateX), int16_t(c.gateY), 100);
    EXPECT_EQ(problems(), c.expected) << c.name;
  }
}

TEST_F(MapCheckTest, GatesSealCorridorsTooButNotDeadEnds) {
  carve(8, 11, 9, 20);  // a corridor two wide from the room's south side
  carve(5, 21, 12, 23);
  for (int16_t y = 13; y <= 15; ++y) spawnItem(8, y, int16_t(100 + y - 13));
  EXPECT_EQ(problems(), "");

  SetUp();
  carve(8, 11, 9, 12);  // the end of a blind alley, with a moat behind
  carve(8, 13, 9, 13, 9);
  spawnItem(8, 12, gateKind(1));
  EXPECT_EQ(problems(), "(8, 12): gate 100 stands where no passage is\n");
}

TEST_F(MapCheckTest, TeleporterPadsAndArrivalsMustBeReachable) {
  spawnItem(11, 9, teleportPadKind);  // leads to (138, 1), which is rock
  carve(131, 124, 131, 124);
  spawnItem(40, 40, returnPadKind);  // out in the rock
  const std::string found = problems();
  EXPECT_NE(found.find("(138, 1): a teleporter arrives on a blocking tile\n"), std::string::npos) << found;
  EXPECT_NE(found.find("(40, 40): item kind 201 stands on a blocking tile\n"), std::string::npos) << found;
  EXPECT_NE(found.find("(40, 40): a teleporter pad cannot be reached\n"), std::string::npos) << found;
  EXPECT_NE(found.find("(131, 124): a teleporter's arrival cannot be reached\n"), std::string::npos) << found;
}

TEST_F(MapCheckTest, ARoomOfFewerThanThreeKindsOfTileIsFiller) {
  for (int x = 36; x < 54; ++x)
    for (int y = 24; y < 36; ++y) setTile(x, y, (x + y) % 2 ? 11 : 13);
  EXPECT_EQ(problems(), "(36, 24): room (2, 2) is filler: fewer than three kinds of tile\n");
}

TEST_F(MapCheckTest, FiguresCountWhatWasChecked) {
  carve(5, 5, 12, 6, 0);         // dark flagstones across the top of the room
  spawnItem(8, 8, gateKind(1));  // in the open
  spawnItem(6, 9, keyKind(5));
  spawnMonster(7, 9, fire, 0, 0);
  MapFigures figures;
  checkWorld(&figures);
  EXPECT_EQ(figures.itemsChecked, 2);
  EXPECT_EQ(figures.monstersChecked, 1);
  EXPECT_EQ(figures.gatesSealing, 0);
  EXPECT_EQ(figures.openTiles, 48);
  EXPECT_EQ(figures.darkTiles, 16);
  EXPECT_EQ(figures.litRooms, 1);
  EXPECT_EQ(figures.darkRooms, 0);
}

}  // namespace
