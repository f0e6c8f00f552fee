// The system clock: a tick counter at 1193182 / 65536 Hz (about 18.2065 a
// second) and the handler called on every tick.
#pragma once
#include <cstdint>

namespace platform {

constexpr uint32_t timerCyclesPerSecond = 1193182;  // the PC's interval timer
constexpr uint32_t timerCyclesPerTick = 65536;

// Ticks since the program started. Reading it lets the host deliver what is
// due: elapsed ticks (each through the tick handler), key and mouse events,
// and the picture.
uint32_t tickCount();

// Every wait loop of the game calls this once per pass: it sleeps until
// something may have changed (the next tick, an input event, the next
// refresh). Headless, it moves the virtual clock on to the next tick.
void idle();

// The tick handler chain. A handler that hooks itself in keeps the one it
// replaced and calls it on every tick; the system's own handler is the end
// of the chain. Handlers run on the game's thread, one call per elapsed
// tick, in order, never in the middle of game code.
using TickHandler = void (*)();
TickHandler tickHandler();
void setTickHandler(TickHandler handler);
void systemTickHandler();

// The interval timer's time the game is at, in cycles: while a tick is being
// handled, that tick's own time (however late it is delivered); otherwise
// the time now. Stamps the speaker's changes.
uint64_t gameMoment();

// Seconds since midnight, local time, in hundredths: seeds the game's random
// numbers once at start-up.
uint32_t timeOfDayHundredths();

}  // namespace platform
