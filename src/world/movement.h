// The one collision routine: every step of the hero and of the walking
// monsters goes through it, and the hero's touches happen here.
#pragma once
#include <cstdint>

// Clamps (newX, newY) to the world, stops it at blocking tiles and closed
// gates, and for the hero (asHero 1) handles what he touches there.
void resolveMove(int16_t oldX, int16_t oldY, int16_t& newX, int16_t& newY, int16_t radius, uint8_t asHero);
// Whether the hero has the key of this gate kind.
bool hasKeyFor(int16_t kind);

// While the monsters take their steps nothing adds, removes or moves a gate,
// so their steps look only at the gates, found once: a walker's step then
// asks about twenty-odd slots instead of all 150.
void findGatesForMonsters();
void forgetGates();
