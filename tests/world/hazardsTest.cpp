/*
 * Tests killHero through the world fixture's counters: rescues, statusRedraws and lastSound. A
 * strike on a solid hero who is not dying sets dying, starts deathFrame at 0, or at 20 when
 * burned, plays the death sound and redraws the status once. Holding the shield instead puts the
 * shield at its home, sends the hero to the start and counts a rescue. A hero who is not solid, or
 * is already dying, is left as he is.
 */
#include "world/hazards.h"
#include "world/placement.h"
#include "world/worldFixture.h"

namespace {

using HazardsTest = WorldTest;

TEST_F(HazardsTest, AStrikeKillsAndFireBurnsWhateverTheHeroHoldsButTheShield) {
  int strikes = 0;
  // Every held item tried here is one other than the shield, each struck once plain and once
  // burned.
  for (int8_t held : {0, int(chaliceKind), int(weaponKind), int(lanternKind), int(fireWeaponKind), int(wardKind),
                      int(slowingKind), int(flameproofKind)})
    for (bool burned : {false, true}) {
      player.dying = 0;
      // deathFrame starts at 7 so the test can see the strike reset it, and lastSound starts at
      // silence so each strike's sound is checked on its own.
      player.deathFrame = 7;
      player.heldItem = held;
      lastSound = silence;
      killHero(burned);
      ++strikes;
      EXPECT_EQ(player.dying, 1) << int(held);
      EXPECT_EQ(player.deathFrame, burned ? 20 : 0);
      EXPECT_EQ(player.heldItem, held) << "he dies holding it";
      EXPECT_EQ(lastSound, deathSound);
    }
  EXPECT_EQ(rescues, 0);
  EXPECT_EQ(statusRedraws, strikes);
}

TEST_F(HazardsTest, TheShieldTakesTheBlowAndGoesHome) {
  player.heldItem = shieldKind;
  player.x = 3000;
  player.y = 1500;
  killHero(true);
  EXPECT_EQ(player.dying, 0);
  EXPECT_EQ(player.heldItem, 0);
  EXPECT_EQ(player.x, heroStartX);
  EXPECT_EQ(player.y, heroStartY);
  // The shield is put back in items slot 1, in the middle of its home tile (+7 in each direction).
  EXPECT_EQ(items[1].kind, shieldKind);
  EXPECT_EQ(items[1].x, shieldHomeX * 16 + 7);
  EXPECT_EQ(items[1].y, shieldHomeY * 16 + 7);
  EXPECT_EQ(rescues, 1);
  EXPECT_EQ(statusRedraws, 1);
  EXPECT_NE(lastSound, deathSound) << "no death sound";
}

TEST_F(HazardsTest, NoStrikeReachesAGhostOrTheDead) {
  player.solid = 0;
  killHero(false);
  EXPECT_EQ(player.dying, 0);
  player.solid = 1;
  killHero(false);
  killHero(true);
  // A burned strike would have set 20, so the 0 left here shows the second and third strikes
  // changed nothing, as the single status redraw confirms.
  EXPECT_EQ(player.deathFrame, 0) << "the second strike finds him dying";
  EXPECT_EQ(statusRedraws, 1);
}

}  // namespace
