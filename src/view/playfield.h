// The playfield: the hero's room with its neighbours' edge rows, and
// everything standing in it, lit or darkened, drawn afresh every frame.
#pragma once
#include <cstdint>

// Draws the frame and shows it. Drawing is part of the game's state: it
// moves the animations on (the hero's walk, dying and swing frames, gates
// opening, pads turning, monsters' and bats' frames, the dying frames of
// fires and crawlers), writes where each thing was drawn and which room is
// shown, and takes numbers from the game's one random sequence (fires'
// flames, the light's flicker). Two calls are two frames.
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
