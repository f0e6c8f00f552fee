#include "world/hazards.h"

#include "world/placement.h"
#include "world/worldScreens.h"
#include "world/worldSounds.h"
#include "world/worldState.h"

void killHero(bool burned) {
  if (player.dying || !player.solid) return;
  if (player.heldItem == shieldKind) {
    // The shield takes the blow, goes back to its place and the hero to his start.
    spawnItem(shieldHomeX, shieldHomeY, shieldKind);
    player.heldItem = 0;
    player.x = heroStartX;
    player.y = heroStartY;
    worldScreens.rescueMessage();
  } else {
    player.dying = 1;
    worldSounds.startSound(deathSound);
    player.deathFrame = burned ? 20 : 0;
  }
  worldScreens.redrawStatusPanel();
}
