// What can strike the hero, and where, as the bot judges it each frame. A
// monster strikes only in the hero's room; walking monsters are put back at
// home when he enters another room, so a tile of the next room is judged by
// where its monsters will stand then.
#pragma once
#include <cstdint>
#include <vector>

#include "lib/mapWorld.h"

// Whether this kind of monster can strike a hero holding this item (the
// sword and the amulet slay or ward off what they touch; the draught keeps
// the dragon's flame off).
bool threatens(int16_t monsterKind, int8_t heldItem);

struct Dangers {
  Tile low, high;              // the tiles judged, a box round the hero
  std::vector<uint8_t> tiles;  // 1: a body there may be struck within a few frames
  bool at(Tile t) const;
};

// `margin`: pixels more than the reach of a touch or a flame that still
// count as unsafe.
Dangers judgeDangers(Tile low, Tile high, int margin);

// The nearest threatening monster to (x, y), in whatever room, as a distance
// in pixels (the larger of the two axes); farAway if none.
int nearestThreat(int16_t x, int16_t y);
// Whether a dragon of the hero's room is winding up or breathing.
bool dragonBreathing();
