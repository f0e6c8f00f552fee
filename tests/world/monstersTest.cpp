/*
 * Drives updateMonster and its helpers one monster at a time through the WorldTest globals, with
 * the random generator scripted. script() lists the draws in order, each as the bound asked for
 * and the value handed back. expectScriptDone then checks that every one was taken, so a test also
 * fixes which draws each path makes. The cases cover facing and stepping, the dragons' wind-up,
 * flame, breath, homing and the lure, the walkers' chase, strike and slayer, bats taking and
 * dropping items, the slowing item, revival and unknown kinds.
 */
#include "world/hero.h"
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

// faceHero picks one of eight directions, 0 for up and then clockwise to 7 for up-left, from where
// the hero lies. With the hero on the monster's own point, the old direction 3 is kept. stepTarget
// moves a dragon 3 pixels straight or 2 on each axis diagonally. It sets facesRight to 1 for
// directions 1 to 3 and to 0 for 5 to 7, and leaves the marker 7 for 0 and 4.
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
    // Only directions below 8 start the target from the dragon's place. For 8 the target starts at
    // (111, 222), to show that stepTarget writes nothing back.
    if (s.direction < 8) nx = m.x, ny = m.y;
    stepTarget(1, nx, ny);
    EXPECT_EQ(nx, s.x) << s.direction;
    EXPECT_EQ(ny, s.y) << s.direction;
    EXPECT_EQ(m.facesRight, s.facesRight) << s.direction;
  }
}

// Rooms are 288 by 192 pixels, so x 287 and 288 fall in different rooms, as do y 191 and 192.
TEST_F(MonstersTest, SameRoomCutsAtRoomEdges) {
  EXPECT_TRUE(sameRoom(0, 0, 287, 191));
  EXPECT_FALSE(sameRoom(287, 10, 288, 10));
  EXPECT_FALSE(sameRoom(10, 191, 10, 192));
}

// A dragon at y 1001 is first lined up to the hero's y of 1000. Only from 32 to 50 across does it
// take the extra random(7) draw, start its breath at 3 and stop moving. Otherwise it flies on, 3
// up, to 997.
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

// With breath 5 the dragon takes only the random(3) draw. Breath counts up to 6, x stays at 1005,
// and the hero 5 across with the weapon does not swing.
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

// One update raises breath from 10 to 11 and turns the dragon toward the hero, here to the left
// (direction 6, facesRight 0). A hero 40 across in the same room dies with deathFrame 20 and the
// death sound, unless he holds the flameproof item. At 1160 against 1120 the two are split by the
// room edge at 1152, so only the breath sound plays.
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

// Moving right from x 4606, the dragon ends at 4607, and the random(8) draw of 5 becomes its new
// direction.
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

// At 10 across with the weapon the hero swings. A random(40) of 0 slays the dragon and redraws the
// status once. Debug mode slays it whatever the draw, here 7.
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

// The reach is up to 20 across on either side. At 21, or without the weapon, the random(40) draw
// is never made, so the script ends one draw earlier.
TEST_F(MonstersTest, OnlyAHeroWithTheWeaponSwingsAtADragonWithinTwentyAcross) {
  struct Case {
    int8_t held;
    int16_t dx;
    bool swings;
  } cases[] = {{weaponKind, 20, true}, {weaponKind, -20, true}, {weaponKind, 21, false}, {0, 10, false}};
  for (const Case& c : cases) {
    Monster& m = placeMonster(1, dragon, int16_t(1000 + c.dx), 1000);
    m.moving = 1;
    player.heldItem = c.held;
    player.swing = 0;
    std::vector<ScriptedDraw> draws = {{3, 0}, {5, 1}, {4, 0}, {100, 1}};
    if (c.swings) draws.push_back({40, 1});
    script(draws);
    updateMonster(1);
    expectScriptDone();
    EXPECT_EQ(player.swing, c.swings ? 1 : 0) << int(c.held) << " at " << c.dx;
    EXPECT_EQ(m.deathFrame, 0);
  }
}

// Only the dragon whose colourShift equals revivalColour, here 24, may revive, and only when every
// dragon is dead. The other dead dragon takes no draws at all. A revival takes four draws, clears
// deathFrame and recolours the dragon to revivedDragonColour.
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
  EXPECT_EQ(chosen.colourShift, revivedDragonColour);

  chosen.deathFrame = 1;  // slain again: it may come back again
  other.deathFrame = 0;   // but not while another lives
  script({});
  updateMonster(1);
  expectScriptDone();
  EXPECT_EQ(chosen.deathFrame, 1);

  // Once all are dead again it comes back a second time, known by the
  // colour it came back in whatever the revival colour is now.
  other.deathFrame = 1;
  revivalColour = 40;
  script({{800, 0}, {3, 0}, {8, 1}, {100, 1}});
  updateMonster(1);
  expectScriptDone();
  EXPECT_EQ(chosen.deathFrame, 0);
  EXPECT_EQ(chosen.colourShift, revivedDragonColour);
}

// The bat sits at the centre of tile (31, 31), and a random(500) of 0 makes it let go. Only on
// tile 2 does the load land, in item slot 1, with carryDelay 10. On tiles 7 and 18 the bat keeps
// its item.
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

// With random(500) at 1 nothing drops. The bat swaps its load for the loose item in the lowest
// slot, taking 5 before 7 and passing over 3 because it is not loose. It then sets carryDelay 5
// and plays the swap sound.
TEST_F(MonstersTest, BatsTakeTheLooseItemInTheLowestSlot) {
  Monster& m = placeMonster(1, bat, 1000, 1000);  // in the hero's room
  m.carriedItem = flameproofKind;
  m.moving = 1;
  placeItem(3, mapScrollKind, 999, 999);  // not loose
  placeItem(5, boneKind, 1001, 1001).loose = 1;
  placeItem(7, gemKind, 1002, 1002).loose = 1;
  script({{80, 1}, {300, 1}, {500, 1}});
  updateMonster(1);
  expectScriptDone();
  EXPECT_EQ(m.carriedItem, boneKind);
  EXPECT_EQ(items[5].kind, 0);
  EXPECT_EQ(items[7].kind, gemKind);
  EXPECT_EQ(items[1].kind, flameproofKind) << "what it carried is left on its tile";
  EXPECT_EQ(m.carryDelay, 5);
  EXPECT_EQ(lastSound, swapSound);
}

// The skeleton stands at x 651, and its step right is blocked by the wall tile at x 656..671. So
// it stays put and stops moving, while its animCounter still counts to 1.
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

// With the slowing item held, frame 2 (even) keeps the crawler at y 300 and frame 3 steps it 1
// down to 301. The random(40) draw is made on both frames.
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

// A deathFrame of 6 removes a fire, and a crawler that does not respawn, by zeroing kind. A
// respawning crawler, a crawler still at 5 and a skeleton's remains keep their kind. None of them
// draws a number.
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
  // Both skeletons are in reach of the hero at 1000. The first update swings and slays slot 1, and
  // with swing already at 1, slot 2 survives. Neither strikes the hero.
  player.heldItem = weaponKind;
  placeMonster(1, skeleton, 1002, 1000);
  placeMonster(2, skeleton, 998, 1000);
  updateMonster(1);
  updateMonster(2);
  EXPECT_EQ(monsters[1].deathFrame, 1);
  EXPECT_EQ(monsters[2].deathFrame, 0);
  EXPECT_EQ(player.swing, 1);
  EXPECT_EQ(player.dying, 0);

  // The ward needs no swing: both crawlers fall, and swing stays 0.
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
    // Each walker is placed 1 pixel right of the hero. In the 1150 case it goes 4 right, to 1154,
    // so it stands in the next room.
    Monster& m = placeMonster(1, c.kind, int16_t(c.heroX + (c.heroX == 1150 ? 4 : 1)), 1000);
    m.speed = m.diagonalSpeed = 0;  // stays put whatever it draws
    updateMonster(1);
    EXPECT_EQ(player.dying, c.struck ? 1 : 0) << c.kind << " holding " << int(c.held);
    EXPECT_EQ(player.deathFrame, c.deathFrame) << c.kind;
    EXPECT_EQ(m.deathFrame, 0) << "nobody slays anybody";
  }
}

// A damaged saved game may hold any number as a kind: such a monster takes
// no random numbers, never moves, strikes or goes home, and keeps its kind.
TEST_F(MonstersTest, AKindTheGameDoesNotKnowStandsStillAndHarmsNoOne) {
  // Kinds 6, 99 and -3 lie outside 1 to 5. After fifty updates and a room reset, x is still 1002,
  // one pixel off its placed x of 1001, and no numbers have been drawn.
  for (const int16_t kind : {int16_t(6), int16_t(99), int16_t(-3)}) {
    clearWorldState();
    player.solid = 1;
    player.x = player.y = 1000;
    Monster& m = placeMonster(1, kind, 1001, 1000);
    m.speed = m.diagonalSpeed = 3;
    m.moving = 1;
    m.x = 1002;  // away from home
    script({});
    for (int frame = 0; frame < 50; ++frame) updateMonster(1);
    resetRoomMonsters();
    expectScriptDone();
    EXPECT_EQ(m.kind, kind);
    EXPECT_EQ(m.x, 1002) << kind;
    EXPECT_EQ(player.dying, 0) << kind;
  }
}

// ---- dragons' breath, homing and the lure ----------------------------------

TEST_F(MonstersTest, ADragonBreathesUntilBreathPassesTwentySixLessADrawOrAtOneInTwoEarlier) {
  // Breath rises by one and drops to 0 once it passes 26 less random(3). Take 24: it becomes 25,
  // which does not pass a limit of 25, so it goes on and draws random(2). With random(3) at 2 the
  // limit is 24, so it ends without that draw. 26 becomes 27 and passes 26. While breath goes on,
  // a coin of 0 ends it at once, as for 15.
  struct Case {
    int8_t before;
    int16_t shortening;  // random(3)
    int16_t coin;        // random(2) while breathing; -1: not drawn
    int8_t after;
  } cases[] = {
      {24, 1, 1, 25}, {24, 2, -1, 0},  // 25 against 25, then against 24
      {25, 0, 1, 26}, {26, 0, -1, 0},  // 26 breathes on, 27 never
      {15, 0, 0, 0},                   // the coin ends it early
  };
  for (const Case& c : cases) {
    Monster& m = placeMonster(1, dragon, 100, 100);  // far from the hero, in another room
    m.breath = c.before;
    m.moving = c.coin == 0 ? 0 : 1;  // the coin that ends the breath sets it flying again
    std::vector<ScriptedDraw> draws = {{3, c.shortening}};
    if (c.coin >= 0) draws.push_back({2, c.coin});
    draws.push_back({100, 1});
    script(draws);
    updateMonster(1);
    expectScriptDone();
    EXPECT_EQ(m.breath, c.after) << int(c.before) << " less " << c.shortening;
    EXPECT_EQ(m.moving, 1);
  }
}

// The flame burns from 32 to 50 pixels across on either side, and up to 4 up or down. So (31, 0),
// (51, 0) and (40, 5) miss, while (-40, 4) burns.
TEST_F(MonstersTest, TheFlameReachesThirtyTwoToFiftyAcrossAndFourDown) {
  struct Case {
    int dx, dy;
    bool burned;
  } cases[] = {{31, 0, false}, {32, 0, true}, {50, 4, true}, {51, 0, false}, {40, 5, false}, {-40, 4, true}};
  for (const Case& c : cases) {
    clearWorldState();
    player.solid = 1;
    player.x = 1000;
    player.y = 1000;
    Monster& m = placeMonster(1, dragon, int16_t(1000 + c.dx), int16_t(1000 + c.dy));
    m.breath = 15;
    script({{3, 0}});
    updateMonster(1);  // out of reach it goes on drawing: only the blow is looked at
    EXPECT_EQ(player.dying, c.burned ? 1 : 0) << c.dx << ", " << c.dy;
  }
}

// With random(5) at 0, a dragon in the hero's room faces him, direction 7 here since he lies up
// and to the left. 50 down counts as near and 100 down as far, and far also needs random(40) at 0.
// Facing 7 it flies 2 up; on direction 4 it flies 3 down.
TEST_F(MonstersTest, DragonsInTheHerosRoomHomeInOnHim) {
  struct Case {
    int16_t x, y;       // the dragon; the hero stands at (1000, 1000)
    int16_t homeDraw;   // random(5)
    int16_t farDraw;    // random(40), drawn only when he is far; -1: not drawn
    int16_t direction;  // after the update
  } cases[] = {
      {1100, 1050, 0, -1, 7},  // near: he is faced
      {1050, 1050, 0, -1, 7},  // near across, far down: faced too
      {1100, 1050, 1, -1, 4},  // 4 times in 5 nothing changes
      {1100, 1100, 0, 0, 7},   // farther than 64 down: 1 in 40 more
      {1100, 1100, 0, 1, 4},
  };
  for (const Case& c : cases) {
    Monster& m = placeMonster(1, dragon, c.x, c.y);
    m.moving = 1;
    m.direction = 4;
    std::vector<ScriptedDraw> draws = {{3, 0}, {5, c.homeDraw}};
    if (c.farDraw >= 0) draws.push_back({40, c.farDraw});
    draws.push_back({100, 1});
    script(draws);
    updateMonster(1);
    expectScriptDone();
    EXPECT_EQ(m.direction, c.direction) << c.x << "," << c.y << " " << c.homeDraw << " " << c.farDraw;
    EXPECT_EQ(m.y, c.direction == 7 ? c.y - 2 : c.y + 3) << "it flies the way it faces";
  }
}

// Only a draw of 0 hits. After random(100), the lure adds a random(24); on 0 a new direction comes
// from random(8), here 5. The dragon then turns right (2) toward the hero if random(20) is 0, or
// else by distance. From x 200 he is 800 pixels off, 50 tiles, and it turns on random(6) of 0.
// From 520, 480 pixels or 30 tiles, it turns on random(3) after random(6) failed. From 40, 960
// pixels or 60 tiles, it turns on neither.
TEST_F(MonstersTest, TheLureTurnsDragonsTowardTheHeroFromFartherTheLuckierTheDraw) {
  struct Case {
    int8_t held;
    int16_t x;                        // the dragon, on the hero's row in another room
    std::vector<ScriptedDraw> turns;  // after random(100) = 1
    int16_t direction;
  } cases[] = {
      {0, 100, {}, 4},                                                          // no lure: 1 in 100 alone
      {lureKind, 100, {{24, 1}}, 4},                                            // with it: 1 in 24 more
      {lureKind, 100, {{24, 0}, {8, 5}, {20, 0}}, 2},                           // then 1 in 20 from anywhere
      {lureKind, 200, {{24, 0}, {8, 5}, {20, 1}, {10, 1}, {6, 0}}, 2},          // 50 tiles: 1 in 6
      {lureKind, 40, {{24, 0}, {8, 5}, {20, 1}, {10, 1}, {6, 0}, {3, 0}}, 5},   // 60 tiles: not 1 in 6, nor 3
      {lureKind, 520, {{24, 0}, {8, 5}, {20, 1}, {10, 1}, {6, 1}, {3, 0}}, 2},  // 30 tiles: 1 in 3
  };
  for (const Case& c : cases) {
    player.heldItem = c.held;
    Monster& m = placeMonster(1, dragon, c.x, 1000);
    m.moving = 1;
    m.direction = 4;
    std::vector<ScriptedDraw> draws = {{3, 0}, {100, 1}};
    draws.insert(draws.end(), c.turns.begin(), c.turns.end());
    script(draws);
    updateMonster(1);
    expectScriptDone();
    EXPECT_EQ(m.direction, c.direction) << int(c.held) << " from x " << c.x;
  }
}

// ---- fires, skeletons and crawlers: the chase, the strike and the slayer --

TEST_F(MonstersTest, WalkersInTheHerosRoomChaseHim) {
  // After random(10), a random(3) of 0 lets a walker look for the hero and draw random(30). It
  // chases, turning to 7 and moving left, when within 120 across (100 here) or when that draw is 0
  // (130 here). A random(3) of 1 skips both the look and the random(30) draw.
  struct Case {
    int16_t kind, x;  // on y 1050; the hero at (1000, 1000)
    int16_t homeDraw, farDraw;
    bool chases;
  } cases[] = {
      {fire, 1100, 0, 1, true},      {skeleton, 1100, 0, 1, true},
      {crawler, 1100, 0, 1, true},   {skeleton, 1100, 1, 1, false},  // 2 times in 3 it does not look
      {skeleton, 1130, 0, 1, false},                                 // farther than 120 across: only at 1 in 30
      {skeleton, 1130, 0, 0, true},
  };
  for (const Case& c : cases) {
    Monster& m = placeMonster(1, c.kind, c.x, 1050);
    m.direction = 2;
    std::vector<ScriptedDraw> draws = {{10, 1}, {3, c.homeDraw}};
    if (c.homeDraw == 0) draws.push_back({30, c.farDraw});
    script(draws);
    updateMonster(1);
    expectScriptDone();
    EXPECT_EQ(m.moving, c.chases ? 1 : 0) << c.kind << " at " << c.x;
    EXPECT_EQ(m.direction, c.chases ? 7 : 2) << c.kind << " at " << c.x;
    EXPECT_LT(m.x, c.chases ? c.x : c.x + 1);
  }
}

// Fires fall only to fireWeaponKind, which sets swing to 11. Skeletons fall only to weaponKind,
// with swing 1, and crawlers only to the ward, with no swing. Reach is 8 across and 6 up or down,
// so 9 across or 7 down misses. A dying hero slays nothing, and a slaying plays monsterSlainSound
// and leaves the hero alive.
TEST_F(MonstersTest, EachWalkerFallsOnlyToItsOwnSlayerWithinEightAcrossAndSixDown) {
  struct Case {
    int16_t kind;
    int8_t held;
    int dx, dy;
    uint8_t dying;
    bool slain;
    int8_t swing;
  } cases[] = {
      {fire, fireWeaponKind, 8, 0, 0, true, 11},     {fire, weaponKind, 8, 0, 0, false, 0},
      {fire, wardKind, 8, 0, 0, false, 0},           {skeleton, weaponKind, 8, 6, 0, true, 1},
      {skeleton, fireWeaponKind, 8, 0, 0, false, 0}, {crawler, wardKind, -8, -6, 0, true, 0},
      {crawler, weaponKind, 8, 0, 0, false, 0},      {skeleton, weaponKind, 9, 0, 0, false, 0},
      {skeleton, weaponKind, 0, 7, 0, false, 0},     {fire, fireWeaponKind, 2, 0, 1, false, 0},  // a dying hero
  };
  for (const Case& c : cases) {
    clearWorldState();
    player.solid = 1;
    player.x = 1000;
    player.y = 1000;
    player.heldItem = c.held;
    player.dying = c.dying;
    Monster& m = placeMonster(1, c.kind, int16_t(1000 + c.dx), int16_t(1000 + c.dy));
    m.speed = m.diagonalSpeed = 0;  // stays put whatever it draws
    updateMonster(1);
    EXPECT_EQ(m.deathFrame, c.slain ? 1 : 0) << c.kind << " by " << int(c.held) << " at " << c.dx << "," << c.dy;
    EXPECT_EQ(player.swing, c.swing) << c.kind << " by " << int(c.held);
    if (c.slain) {
      EXPECT_EQ(lastSound, monsterSlainSound);
      EXPECT_EQ(player.dying, 0);
    }
  }
}

// Strike reach is 6 across and 4 up or down on either side, so 7 across or 5 down leaves the hero
// alive.
TEST_F(MonstersTest, AWalkerStrikesWithinSixAcrossAndFourDown) {
  struct Case {
    int dx, dy;
    bool struck;
  } cases[] = {{6, 4, true}, {-6, -4, true}, {7, 0, false}, {0, 5, false}};
  for (const Case& c : cases) {
    clearWorldState();
    player.solid = 1;
    player.x = 1000;
    player.y = 1000;
    Monster& m = placeMonster(1, crawler, int16_t(1000 + c.dx), int16_t(1000 + c.dy));
    m.speed = m.diagonalSpeed = 0;
    updateMonster(1);
    EXPECT_EQ(player.dying, c.struck ? 1 : 0) << c.dx << "," << c.dy;
  }
}

// ---- bats and the slowing item ---------------------------------------------

TEST_F(MonstersTest, ASwingSlaysABatOneTimeInThirtyAndItsLoadFalls) {
  // With the weapon and the bat 8 across, the hero swings, and a random(8) of 3 sends the bat off
  // on direction 3. A random(30) of 0 slays it: its load falls into item slot 1 with the slain
  // sound. A draw of 1 leaves it flying with its load, in silence.
  for (int16_t draw : {0, 1}) {
    clearWorldState();
    player.solid = 1;
    player.x = 1000;
    player.y = 1000;
    player.heldItem = weaponKind;
    lastSound = silence;
    Monster& m = placeMonster(1, bat, 1008, 1000);
    m.carriedItem = flameproofKind;
    script({{80, 1}, {20, 1}, {500, 1}, {8, 3}, {30, draw}});
    updateMonster(1);
    expectScriptDone();
    const bool slain = draw == 0;
    EXPECT_EQ(player.swing, 1);
    EXPECT_EQ(m.moving, 1) << "the swing sends it off";
    EXPECT_EQ(m.direction, 3);
    EXPECT_EQ(m.deathFrame, slain ? 1 : 0);
    EXPECT_EQ(m.carriedItem, slain ? 0 : flameproofKind);
    EXPECT_EQ(items[1].kind, slain ? flameproofKind : 0) << "the load falls where the bat was";
    EXPECT_EQ(lastSound, slain ? monsterSlainSound : silence);
  }
}

// The bat never moves, so it stays on both loose items. Taking holds off the next take for four
// updates and allows it on the fifth. Dropping, on a random(500) of 0, holds it off for nine
// updates and allows it on the tenth.
TEST_F(MonstersTest, ABatTakesAgainFiveUpdatesAfterTakingAndTenAfterDropping) {
  Monster& m = placeMonster(1, bat, 100, 100);  // far from the hero
  m.speed = m.diagonalSpeed = 0;
  placeItem(2, gemKind, 100, 100).loose = 1;
  placeItem(3, boneKind, 100, 100).loose = 1;
  auto update = [&](int16_t dropDraw) {
    script({{80, 1}, {20, 1}, {500, dropDraw}});
    updateMonster(1);
    expectScriptDone();
  };
  update(1);
  ASSERT_EQ(m.carriedItem, gemKind);
  for (int i = 1; i <= 4; ++i) {
    update(1);
    EXPECT_EQ(m.carriedItem, gemKind) << "update " << i << " after taking";
  }
  update(1);
  EXPECT_EQ(m.carriedItem, boneKind) << "the fifth update after taking";
  EXPECT_EQ(items[3].kind, 0);

  m.carryDelay = 0;
  update(0);  // it lets the bone fall
  ASSERT_EQ(m.carriedItem, 0);
  for (int i = 1; i <= 9; ++i) {
    update(1);
    EXPECT_EQ(m.carriedItem, 0) << "update " << i << " after dropping";
  }
  update(1);
  EXPECT_NE(m.carriedItem, 0) << "the tenth update after dropping";
}

// On frame 2 both the dragon and the bat stay at y 100, and on frame 3 each moves 3 down to 103.
// The script is the same on both frames, so a held update still takes its draws.
TEST_F(MonstersTest, TheSlowingItemHoldsDragonsAndBatsOnEvenFrames) {
  player.heldItem = slowingKind;
  for (uint32_t frame : {2u, 3u}) {
    frameCounter = frame;
    Monster& dragonThere = placeMonster(1, dragon, 100, 100);
    dragonThere.moving = 1;
    dragonThere.direction = 4;
    Monster& batThere = placeMonster(2, bat, 200, 100);
    batThere.moving = 1;
    batThere.direction = 4;
    script({{3, 0}, {100, 1}, {80, 1}, {300, 1}, {500, 1}});
    updateMonster(1);
    updateMonster(2);
    expectScriptDone();
    EXPECT_EQ(dragonThere.y, frame == 2 ? 100 : 103) << frame;
    EXPECT_EQ(batThere.y, frame == 2 ? 100 : 103) << frame;
  }
}

}  // namespace
