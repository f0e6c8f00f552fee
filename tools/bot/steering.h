// How the bot walks: a look-ahead over the tiles round the hero that keeps
// off the unsafe ones, and the steering key that takes him to the next tile.
#pragma once
#include <cstdint>

#include "platform/scanCodes.h"

#include "dangers.h"
#include "routeMap.h"

// A key pressed now reaches the game at the next tick, and the hero's step
// of the frame in between still goes the old way: the pilot decides for
// where he will be then.
struct Spot {
  int x, y;
  Tile tile() const { return Tile{x >> 4, y >> 4}; }
};
Spot heroAhead();

struct Step {
  Tile to;
  bool forward = false;  // on a way to the goal; otherwise a retreat or a wait
};

// Where to step next from the hero's tile. Past the look-ahead's edge (or a
// pad, or the goal) the way is taken to be clear, so the best way out of it
// is the one with the least walking in all. When the safe ways all cost far
// more than the one blocked now, he waits (`to` is his own tile); when his
// own tile is unsafe, he goes to the nearest safe one.
Step chooseStep(const RouteMap& route, const Dangers& dangers, Tile hero);

// Nowhere safe to go: the neighbour farthest from the nearest monster that
// can strike (his own tile if none is farther).
Tile fleeFrom(Spot hero);

// The keypad's steering keys by step (dx + 1, dy + 1); 0 stands still.
constexpr uint8_t steeringKeys[3][3] = {{platform::scanKeypad7, platform::scanKeypad4, platform::scanKeypad1},
                                        {platform::scanKeypad8, 0, platform::scanKeypad2},
                                        {platform::scanKeypad9, platform::scanKeypad6, platform::scanKeypad3}};

// Towards the next tile's middle, but first back to the middle of his own
// tile when he is off the line between the two (a diagonal step would catch
// a wall's corner), unless he must hurry: then straight for it. 0: stand.
uint8_t steeringKey(Spot hero, Tile next, bool hurry);
