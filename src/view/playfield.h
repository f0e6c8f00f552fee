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
// For a test: after each tile row's things, every tile of the rows below is
// drawn again whole, the plain way to the picture the fast drawing makes by
// drawing again only what those things cover.
void drawPlainly(bool plain);
// For the tools: room (roomX, roomY) in the frame buffer as play shows it,
// without the hero and his light, the screen and the world's state (random
// sequence included) left as they were.
void drawRoomPicture(int roomX, int roomY);

// How each tile class is drawn: a floor, or a wall rising above its tile,
// from the floor or wall pictures firstPicture..firstPicture + 3, picked by
// the tile's variation unless the look is fixed. Some walls stand on the
// floor of their first walkable neighbour.
struct TileLook {
  bool wall;
  uint8_t firstPicture;
  uint8_t rise;  // walls: pixels above the tile's top
  bool onNeighbourFloor;
  bool fixed;  // always the first picture
};
extern const TileLook tileLooks[16];

// What stands in one tile row of the view, drawn in order of y: the order
// for equal y is part of the picture, so the sort is this exchange sort.
enum class Thing : uint8_t { hero, item, monster };
struct DrawEntry {
  Thing thing;
  int16_t slot;
  int16_t y;
};
void sortDrawList(DrawEntry* entries, int count);
