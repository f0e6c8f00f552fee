#include "world/random.h"

namespace {
uint32_t state = 0;
}

void seedRandom(uint32_t seed) { state = seed; }
uint32_t randomSeed() { return state; }

// A 32-bit linear congruential generator; the draw scales its state into
// 0..n-1 by the high half of a multiplication, so every n is uniform enough
// and no draw ever divides.
int16_t random(uint16_t n) {
  state = state * 134775813u + 1u;
  return int16_t((uint64_t(state) * n) >> 32);
}
