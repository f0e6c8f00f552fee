// The desktop's events: keys and the mouse fed to the game, the window's own
// events, and the waits between them.
#pragma once
#include <cstdint>

namespace sdl::detail {

// A fresh run: no input held back for the next tick.
void resetInputGate();
// Feeds the events that have come in (a replay's own, not the player's) and
// shows the picture if a refresh is due.
void pollEvents();
// Sleeps until `cycles`, showing the picture at each refresh on the way;
// with `wakeOnInput`, an event that arrives ends it early.
void sleepUntil(uint64_t cycles, bool wakeOnInput);

}  // namespace sdl::detail
