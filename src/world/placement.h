// A new game, and the only two ways a monster or an item enters the world.
#pragma once
#include <cstdint>

// The winning move: the chalice put down on this tile.
constexpr int16_t chaliceHomeX = 207, chaliceHomeY = 77;
// Where the shield goes back to after saving the hero.
constexpr int16_t shieldHomeX = 213, shieldHomeY = 92;
// The hero's start.
constexpr int16_t heroStartX = 2136, heroStartY = 2600;

void newGame();
// Both fill the lowest free slot above 0, or do nothing when none is free.
void spawnMonster(int16_t tileX, int16_t tileY, int16_t kind, int16_t colourShift, int16_t respawns);
void spawnItem(int16_t tileX, int16_t tileY, int16_t kind);
