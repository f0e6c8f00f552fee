// The playfield: the hero's room with its neighbours' edge rows, and
// everything standing in it, lit or darkened, drawn afresh every frame.
#pragma once
#include <cstdint>

void drawFrame();

// What stands in one tile row of the view, drawn in order of y: the order
// for equal y is part of the picture, so the sort is this exchange sort.
enum class Thing : uint8_t { hero, item, monster };
struct DrawEntry {
  Thing thing;
  int16_t slot;
  int16_t y;
};
void sortDrawList(DrawEntry* entries, int count);
