#include "world/random.h"

namespace {

uint32_t state = 0;

struct Script {
  const ScriptedDraw* draws = nullptr;
  int count = 0;
  int used = 0;
  int unexpected = -1;
  bool active = false;
};
Script script;

int16_t scriptedDraw(uint16_t n) {
  const int index = script.used++;
  if (index >= script.count || script.draws[index].range != n) {
    if (script.unexpected < 0) script.unexpected = index;
    return 0;
  }
  return script.draws[index].value;
}

}  // namespace

void seedRandom(uint32_t seed) { state = seed; }
uint32_t randomSeed() { return state; }

// A 32-bit linear congruential generator; the draw scales its state into
// 0..n-1 by the high half of a multiplication, so no draw ever divides.
int16_t random(uint16_t n) {
  if (script.active) return scriptedDraw(n);
  state = state * 134775813u + 1u;
  return int16_t((uint64_t(state) * n) >> 32);
}

void scriptRandom(const ScriptedDraw* draws, int count) { script = Script{draws, count, 0, -1, draws != nullptr}; }

int scriptedDrawsUsed() { return script.used; }
int firstUnexpectedDraw() { return script.unexpected; }
