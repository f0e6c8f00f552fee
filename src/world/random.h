// The game's one random number generator. Every rule that draws says when,
// and from which range, so a seed replays a game exactly.
#pragma once
#include <cstdint>

void seedRandom(uint32_t seed);
uint32_t randomSeed();  // the generator's state now
// A uniform whole number from 0 to n - 1 (0 when n is 0).
int16_t random(uint16_t n);

// For the tests, which pin the draws a rule makes: the next draws come from
// this list instead of the generator, each naming the range it expects.
struct ScriptedDraw {
  uint16_t range;
  int16_t value;
};
// nullptr: the generator again; an empty list: no draw is expected at all.
void scriptRandom(const ScriptedDraw* draws, int count);
int scriptedDrawsUsed();
// The number (from 0) of the first draw that asked for another range than
// the script's, or came after its end; -1 if none did.
int firstUnexpectedDraw();
