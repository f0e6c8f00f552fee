// The game's one random number generator. Every rule that draws says when,
// and from which range, so a seed replays a game exactly.
#pragma once
#include <cstdint>

void seedRandom(uint32_t seed);
uint32_t randomSeed();   // the generator's state now
// A uniform whole number from 0 to n - 1 (0 when n is 0).
int16_t random(uint16_t n);
