#include "world/monsters.h"
#include "world/worldFixture.h"

namespace {

class MonstersTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    player.x = 1000;  // room (3, 5): x 864..1151, y 960..1151
    player.y = 1000;
  }
};

TEST_F(MonstersTest, FaceHeroAndStepTarget) {
  struct Case {
    int16_t heroX, heroY, direction;
  } faces[] = {{500, 400, 0}, {600, 400, 1}, {600, 500, 2}, {600, 600, 3}, {500, 600, 4},
               {400, 600, 5}, {400, 500, 6}, {400, 400, 7}, {500, 500, 3}};
  for (const Case& c : faces) {
    Monster& m = placeMonster(1, skeleton, 500, 500);
    m.direction = 3;
    player.x = c.heroX;
    player.y = c.heroY;
    faceHero(1);
    EXPECT_EQ(m.direction, c.direction) << c.heroX << "," << c.heroY;
  }
  struct Step {
    int16_t direction, x, y;
    uint8_t facesRight;
  } steps[] = {{0, 500, 497, 7}, {1, 502, 498, 1}, {2, 503, 500, 1}, {3, 502, 502, 1}, {4, 500, 503, 7},
               {5, 498, 502, 0}, {6, 497, 500, 0}, {7, 498, 498, 0}, {8, 111, 222, 7}};
  for (const Step& s : steps) {
    Monster& m = placeMonster(1, dragon, 500, 500);
    m.direction = s.direction;
    m.facesRight = 7;
    int16_t nx = 111, ny = 222;
    if (s.direction < 8) nx = m.x, ny = m.y;
    stepTarget(1, nx, ny);
    EXPECT_EQ(nx, s.x) << s.direction;
    EXPECT_EQ(ny, s.y) << s.direction;
    EXPECT_EQ(m.facesRight, s.facesRight) << s.direction;
  }
}

TEST_F(MonstersTest, SameRoomCutsAtRoomEdges) {
  EXPECT_TRUE(sameRoom(0, 0, 287, 191));
  EXPECT_FALSE(sameRoom(287, 10, 288, 10));
  EXPECT_FALSE(sameRoom(10, 191, 10, 192));
}

TEST_F(MonstersTest, ADragonOnTheHerosRowWindsUpOnlyAtFlameLength) {
  for (int dx : {31, 32, 50, 51}) {
    Monster& m = placeMonster(1, dragon, int16_t(1000 + dx), 1001);
    m.moving = 1;
    const bool inFlameRange = dx >= 32 && dx <= 50;
    std::vector<ScriptedDraw> draws = {{3, 0}, {5, 1}, {4, 1}};
    if (inFlameRange) draws.push_back({7, 3});
    draws.push_back({100, 5});
    script(draws);
    updateMonster(1);
    expectScriptDone();
    EXPECT_EQ(m.y, inFlameRange ? 1000 : 997) << "lined up on the hero's row, then " << dx;
    EXPECT_EQ(m.breath, inFlameRange ? 3 : 0) << dx;
    EXPECT_EQ(m.moving, inFlameRange ? 0 : 1) << dx;
  }
}

TEST_F(MonstersTest, DuringTheWindUpADragonStandsAndCannotBeHit) {
  Monster& m = placeMonster(1, dragon, 1005, 1000);
  m.breath = 5;
  m.moving = 1;
  player.heldItem = weaponKind;
  script({{3, 0}});
  updateMonster(1);
  expectScriptDone();
  EXPECT_EQ(m.breath, 6);
  EXPECT_EQ(m.x, 1005);
  EXPECT_EQ(player.swing, 0);
  EXPECT_EQ(m.deathFrame, 0);
}

TEST_F(MonstersTest, TheFlameBurnsOnlyInTheHerosRoomAndNotThroughFlameproofing) {
  struct Case {
    int16_t dragonX, heroX;
    int8_t held;
    bool burned;
  } cases[] = {{1040, 1000, 0, true}, {1040, 1000, flameproofKind, false}, {1160, 1120, 0, false}};
  for (const Case& c : cases) {
    clearWorldState();
    player.solid = 1;
    player.x = c.heroX;
    player.y = 1000;
    player.heldItem = c.held;
    Monster& m = placeMonster(1, dragon, c.dragonX, 1000);
    m.breath = 10;
    script({{3, 0}});
    updateMonster(1);
    expectScriptDone();
    EXPECT_EQ(m.breath, 11);
    EXPECT_EQ(lastSound, c.burned ? deathSound : breathSound) << c.dragonX;
    EXPECT_EQ(player.dying, c.burned ? 1 : 0) << c.dragonX;
    EXPECT_EQ(player.deathFrame, c.burned ? 20 : 0);
    EXPECT_EQ(m.facesRight, 0);
    EXPECT_EQ(m.direction, 6);
  }
}

TEST_F(MonstersTest, FlyersTurnAtRandomAtTheWorldsEdge) {
  Monster& m = placeMonster(1, dragon, 4606, 500);
  m.direction = 2;
  m.moving = 1;
  script({{3, 0}, {100, 1}, {8, 5}});
  updateMonster(1);
  expectScriptDone();
  EXPECT_EQ(m.x, 4607);
  EXPECT_EQ(m.direction, 5);
}

TEST_F(MonstersTest, ASwingSlaysADragonOneTimeInFortyOrAlwaysInDebugMode) {
  struct Case {
    int16_t draw;
    uint8_t debug;
    bool slain;
  } cases[] = {{0, 0, true}, {7, 0, false}, {7, 1, true}};
  for (const Case& c : cases) {
    Monster& m = placeMonster(1, dragon, 1010, 1000);
    m.moving = 1;
    player.heldItem = weaponKind;
    player.swing = 0;
    debugMode = c.debug;
    statusRedraws = 0;
    script({{3, 0}, {5, 1}, {4, 0}, {100, 1}, {40, c.draw}});
    updateMonster(1);
    expectScriptDone();
    EXPECT_EQ(player.swing, 1);
    EXPECT_EQ(m.deathFrame, c.slain ? 1 : 0) << c.draw << " " << int(c.debug);
    EXPECT_EQ(statusRedraws, c.slain ? 1 : 0);
  }
}

TEST_F(MonstersTest, OnlyTheChosenDragonComesBackAndOnlyWhenAllAreDead) {
  revivalColour = 24;
  Monster& chosen = placeMonster(1, dragon, 100, 100);
  chosen.colourShift = 24;
  chosen.deathFrame = 1;
  Monster& other = placeMonster(2, dragon, 200, 100);
  other.colourShift = 8;
  other.deathFrame = 1;

  script({});
  updateMonster(2);
  expectScriptDone();
  EXPECT_EQ(other.deathFrame, 1);

  script({{800, 0}, {3, 0}, {8, 1}, {100, 1}});
  updateMonster(1);
  expectScriptDone();
  EXPECT_EQ(chosen.deathFrame, 0);
  EXPECT_EQ(chosen.colourShift, -32);

  chosen.deathFrame = 1;  // slain again: it may come back again
  other.deathFrame = 0;   // but not while another lives
  script({});
  updateMonster(1);
  expectScriptDone();
  EXPECT_EQ(chosen.deathFrame, 1);
}

TEST_F(MonstersTest, BatsDropOnlyOnFloor) {
  for (uint8_t tile : {uint8_t(2), uint8_t(7), uint8_t(18)}) {
    clearWorldState();
    setTile(31, 31, tile);
    Monster& m = placeMonster(1, bat, 31 * 16 + 8, 31 * 16 + 8);
    m.carriedItem = flameproofKind;
    m.moving = 1;
    script({{80, 1}, {300, 1}, {500, 0}});
    updateMonster(1);
    expectScriptDone();
    const bool dropped = tile == 2;
    EXPECT_EQ(m.carriedItem, dropped ? 0 : flameproofKind) << int(tile);
    EXPECT_EQ(items[1].kind, dropped ? flameproofKind : 0) << int(tile);
    EXPECT_EQ(m.carryDelay, dropped ? 10 : 0) << int(tile);
  }
}

TEST_F(MonstersTest, BatsTakeTheLooseItemInTheLowestSlot) {
  Monster& m = placeMonster(1, bat, 1000, 1000);  // in the hero's room
  m.carriedItem = flameproofKind;
  m.moving = 1;
  placeItem(3, 18, 999, 999);  // not loose
  placeItem(5, 22, 1001, 1001).loose = 1;
  placeItem(7, 23, 1002, 1002).loose = 1;
  script({{80, 1}, {300, 1}, {500, 1}});
  updateMonster(1);
  expectScriptDone();
  EXPECT_EQ(m.carriedItem, 22);
  EXPECT_EQ(items[5].kind, 0);
  EXPECT_EQ(items[7].kind, 23);
  EXPECT_EQ(items[1].kind, flameproofKind) << "what it carried is left on its tile";
  EXPECT_EQ(m.carryDelay, 5);
  EXPECT_EQ(lastSound, swapSound);
}

TEST_F(MonstersTest, AWalkerWhoseStepIsBlockedStops) {
  setTile(41, 40, 7);
  Monster& m = placeMonster(1, skeleton, 40 * 16 + 11, 40 * 16 + 8);
  m.direction = 2;
  m.moving = 1;
  script({{40, 1}});
  updateMonster(1);
  expectScriptDone();
  EXPECT_EQ(m.x, 40 * 16 + 11);
  EXPECT_EQ(m.moving, 0);
  EXPECT_EQ(m.animCounter, 1);
}

TEST_F(MonstersTest, TheSlowingItemHoldsMonstersOnEvenFrames) {
  player.heldItem = slowingKind;
  Monster& m = placeMonster(1, crawler, 300, 300);
  m.direction = 4;
  m.moving = 1;
  for (uint32_t frame : {2u, 3u}) {
    frameCounter = frame;
    script({{40, 1}});
    updateMonster(1);
    expectScriptDone();
  }
  EXPECT_EQ(m.y, 301) << "still on frame 2, a step on frame 3";
  EXPECT_EQ(m.animCounter, 2) << "it still counts";
}

TEST_F(MonstersTest, DeadFiresAndCrawlersVanishUnlessTheyComeBack) {
  Monster& gone = placeMonster(1, fire, 300, 300);
  gone.deathFrame = 6;
  Monster& returning = placeMonster(2, crawler, 300, 300);
  returning.deathFrame = 6;
  returning.respawns = 1;
  Monster& fading = placeMonster(3, crawler, 300, 300);
  fading.deathFrame = 5;
  Monster& remains = placeMonster(4, skeleton, 300, 300);
  remains.deathFrame = 6;
  script({});
  for (int slot = 1; slot <= 4; ++slot) updateMonster(slot);
  expectScriptDone();
  EXPECT_EQ(gone.kind, 0);
  EXPECT_EQ(returning.kind, crawler);
  EXPECT_EQ(fading.kind, crawler);
  EXPECT_EQ(remains.kind, skeleton);
}

// The walkers' draws vary with where they go; these run on the seeded
// generator and look only at who is slain and who is struck.
TEST_F(MonstersTest, TheWeaponSlaysOneSkeletonPerSwingTheWardEveryCrawler) {
  player.heldItem = weaponKind;
  placeMonster(1, skeleton, 1002, 1000);
  placeMonster(2, skeleton, 998, 1000);
  updateMonster(1);
  updateMonster(2);
  EXPECT_EQ(monsters[1].deathFrame, 1);
  EXPECT_EQ(monsters[2].deathFrame, 0);
  EXPECT_EQ(player.swing, 1);
  EXPECT_EQ(player.dying, 0);

  player.heldItem = wardKind;
  player.swing = 0;
  placeMonster(3, crawler, 1002, 1000);
  placeMonster(4, crawler, 998, 1000);
  updateMonster(3);
  updateMonster(4);
  EXPECT_EQ(monsters[3].deathFrame, 1);
  EXPECT_EQ(monsters[4].deathFrame, 1);
  EXPECT_EQ(player.swing, 0);
}

TEST_F(MonstersTest, WalkersStrikeOnTouchInTheHerosRoom) {
  struct Case {
    int16_t kind;
    int8_t held;
    int16_t heroX;
    bool struck;
    uint8_t deathFrame;
  } cases[] = {
      {fire, 0, 1000, true, 20},
      {skeleton, 0, 1000, true, 0},
      {crawler, 0, 1000, true, 0},
      {skeleton, wardKind, 1000, false, 0},
      {fire, flameproofKind, 1000, true, 20},
      {crawler, 0, 1150, false, 0},  // across the room edge at 1152
  };
  for (const Case& c : cases) {
    clearWorldState();
    player.solid = 1;
    player.x = c.heroX;
    player.y = 1000;
    player.heldItem = c.held;
    Monster& m = placeMonster(1, c.kind, int16_t(c.heroX + (c.heroX == 1150 ? 4 : 1)), 1000);
    m.speed = m.diagonalSpeed = 0;  // stays put whatever it draws
    updateMonster(1);
    EXPECT_EQ(player.dying, c.struck ? 1 : 0) << c.kind << " holding " << int(c.held);
    EXPECT_EQ(player.deathFrame, c.deathFrame) << c.kind;
    EXPECT_EQ(m.deathFrame, 0) << "nobody slays anybody";
  }
}

}  // namespace
