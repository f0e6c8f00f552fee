/*
 * Checks stepHero, one update of the hero, on the shared WorldTest fixture. Each test sets fields
 * of player, items or monsters, calls stepHero once or a few times, and reads the same globals
 * back. Together the tests pin down step lengths per facing, the walk-frame range, touching items
 * only while walking, the room change that sends some monsters home, teleport pads, the frozen
 * dying hero and the ghost that is not solid.
 */
#include "world/hero.h"
#include "world/worldFixture.h"

namespace {

using HeroTest = WorldTest;

// Straight steps are 5 pixels and diagonals are 4 across by 3 down. Facing 9 is read as 9 & 7 = 1,
// so it steps (4, -3) and is stored back as 1.
TEST_F(HeroTest, StepsFollowTheFacingMaskedToEightDirections) {
  struct Case {
    uint8_t facing;
    int dx, dy;
  } cases[] = {{0, 0, -5}, {1, 4, -3}, {2, 5, 0},   {3, 4, 3}, {4, 0, 5},
               {5, -4, 3}, {6, -5, 0}, {7, -4, -3}, {9, 4, -3}};
  for (const Case& c : cases) {
    player.x = 1000;
    player.y = 1000;
    player.facing = c.facing;
    player.walking = 1;
    stepHero();
    EXPECT_EQ(player.x, 1000 + c.dx) << int(c.facing);
    EXPECT_EQ(player.y, 1000 + c.dy) << int(c.facing);
    EXPECT_EQ(player.facing, c.facing & 7);
  }
}

// With walking unset the hero touches nothing, even on the key's own spot. The second call walks
// right and takes it.
TEST_F(HeroTest, StandingStillTouchesNothing) {
  player.x = player.y = 1000;
  placeItem(4, keyKind(2), 1000, 1000);
  stepHero();
  EXPECT_EQ(items[4].kind, keyKind(2));
  player.walking = 1;
  player.facing = 2;
  stepHero();
  EXPECT_EQ(items[4].kind, 0);
}

// Walking stays unset here, so only the clamp shows. The table keeps the low three bits and raises
// 0 to 1: 8 gives 0 and then 1, 9 gives 1, 15 gives 7.
TEST_F(HeroTest, WalkFrameStaysWithinOneToSeven) {
  for (auto [before, after] : {std::pair{8, 1}, {0, 1}, {7, 7}, {9, 1}, {15, 7}}) {
    player.walkFrame = uint8_t(before);
    stepHero();
    EXPECT_EQ(player.walkFrame, after) << before;
  }
}

// Crossing into room 1 sends a fire home to its x of 100. It also revives a dead skeleton that
// respawns. A dragon and remains that do not respawn are left where they are.
TEST_F(HeroTest, EnteringAnotherRoomSendsTheWalkersHome) {
  Monster& fire1 = placeMonster(1, fire, 100, 100);
  fire1.x = 150;
  Monster& dragon1 = placeMonster(2, dragon, 100, 100);
  dragon1.x = 150;
  Monster& remains = placeMonster(3, skeleton, 100, 100);
  remains.x = 150;
  remains.deathFrame = 1;
  Monster& returning = placeMonster(4, skeleton, 100, 100);
  returning.x = 150;
  returning.deathFrame = 1;
  returning.respawns = 1;

  player.x = 280;
  player.y = 100;
  player.facing = 2;
  player.walking = 1;
  stepHero();  // 280 -> 285, still room 0
  EXPECT_EQ(fire1.x, 150);
  stepHero();  // 285 -> 290, room 1
  EXPECT_EQ(player.x, 290);
  EXPECT_EQ(fire1.x, 100);
  EXPECT_EQ(dragon1.x, 150) << "dragons stay where they are";
  EXPECT_EQ(remains.x, 150) << "remains stay where they fell";
  EXPECT_EQ(remains.deathFrame, 1);
  EXPECT_EQ(returning.x, 100);
  EXPECT_EQ(returning.deathFrame, 0) << "alive again";
}

TEST_F(HeroTest, ATeleportToAnotherRoomIsARoomChange) {
  Monster& m = placeMonster(1, crawler, 300, 300);
  m.x = 320;
  placeItem(5, teleportPadKind, 2167, 1991);
  player.x = 2162;
  player.y = 1991;
  player.facing = 2;
  player.walking = 1;
  stepHero();
  EXPECT_EQ(player.x, 2216);
  EXPECT_EQ(m.x, 300);
}

TEST_F(HeroTest, ADyingHeroIsFrozen) {
  player.dying = 1;
  player.walking = 1;
  player.pickupDelay = 5;
  player.x = 500;
  stepHero();
  EXPECT_EQ(player.x, 500);
  EXPECT_EQ(player.pickupDelay, 5);
  player.dying = 0;
  stepHero();
  EXPECT_EQ(player.pickupDelay, 4);
}

// With solid cleared, ten steps of 5 pixels to the left carry the hero from x 40 to -10. On the
// way he passes through the wall column at x 16..31 and past the world's left edge.
TEST_F(HeroTest, GhostModeWalksThroughEverything) {
  for (int ty = 0; ty < 192; ++ty) setTile(1, ty, 7);
  player.solid = 0;
  player.x = 40;
  player.y = 50;
  player.facing = 6;
  player.walking = 1;
  for (int i = 0; i < 10; ++i) stepHero();
  EXPECT_EQ(player.x, -10) << "no walls, no world edge";
}

}  // namespace
