/*
 * Advances one frame: findGatesForMonsters, monster updates in slot order, forgetGates, then the
 * hero's step.
 */
#include "world/worldStep.h"

#include "world/hero.h"
#include "world/monsters.h"
#include "world/movement.h"
#include "world/worldState.h"

void stepWorld() {
  ++frameCounter;
  findGatesForMonsters();
  for (int slot = 0; slot < monsterSlots; ++slot)
    if (monsters[slot].kind > 0) updateMonster(slot);
  forgetGates();
  stepHero();
}
