#include "world/hero.h"

#include "world/monsterKinds.h"
#include "world/movement.h"
#include "world/worldState.h"

void stepHero() {
  if (player.dying) return;
  player.facing &= 7;
  player.walkFrame &= 7;
  if (player.walkFrame == 0) player.walkFrame = 1;
  if (player.pickupDelay > 0) --player.pickupDelay;

  int16_t x = player.x, y = player.y;
  if (player.walking) {
    x = int16_t(x + heroStepX[player.facing]);
    y = int16_t(y + heroStepY[player.facing]);
  }
  if (player.solid && (x != player.x || y != player.y)) resolveMove(player.x, player.y, x, y, 4, 1);

  const Room before = roomOf(player.x, player.y);
  player.x = x;
  player.y = y;
  if (roomOf(x, y) != before) resetRoomMonsters();
}

// The walking kinds go home, alive, wherever they are; a dead one that does
// not come back keeps its remains where it fell.
void resetRoomMonsters() {
  for (Monster& m : monsters) {
    if (!walks(m.kind)) continue;
    if (m.respawns || m.deathFrame == 0) {
      m.x = m.homeX;
      m.y = m.homeY;
      m.deathFrame = 0;
    }
  }
}
