// What a backend gives the platform layer. The platform keeps the state (the
// screen, the palette, the tick chain, the keyboard queue, the mouse, the
// speaker's frequency); a backend supplies time, events and presentation.
#pragma once
#include <cstdint>

namespace platform {

struct Backend {
  const char* name;
  bool (*openDisplay)();
  void (*closeDisplay)();
  // Interval-timer cycles (1193182 a second) since the program started.
  uint64_t (*now)();
  // Feeds the due input events in (feedKeyEvent, feedMouse) and shows the
  // picture if a refresh is due. Never calls back into a wait.
  void (*pollEvents)();
  // Sleeps until `cycles`. With `wakeOnInput`, returns early when an input
  // event arrives; otherwise events that arrive are delivered (pump) and the
  // sleep goes on.
  void (*sleepUntil)(uint64_t cycles, bool wakeOnInput);
  // The length of one display refresh, in timer cycles.
  uint64_t (*refreshCycles)();
  // `cycles`: the interval timer's time of the change (gameMoment).
  void (*speakerChanged)(uint16_t hertz, uint64_t cycles);
  // Before the process ends: release the window and the sound device.
  void (*shutdown)();
};

void useBackend(const Backend& backend);
const Backend& backend();

// Delivers elapsed ticks through the handler chain, then the backend's
// events. Every poll of the clock, keyboard, mouse or retrace calls it.
void pump();

// The machine as a program finds it when it starts, on `backend`: tick 0,
// an empty keyboard queue, the mouse reset in the middle, the display closed
// and black, the speaker silent, every file closed, nothing scheduled or
// recorded, the memory budget back to its default, the current folder for
// every file, console output and the program's end the usual ones, nobody
// listening to the game's progress. For hosts
// that run the game more than once in one process (the headless tests, the
// web page playing again).
void restartMachine(const Backend& backend);

// Hooks for the headless backend: restart the tick count and what the
// process does instead of exiting.
void resetClock();
// A fresh machine's memory: the budget, with nothing taken.
void resetMemory(uint32_t budget);
using ExitHook = void (*)(int code);
void setExitHook(ExitHook hook);
// Called first when the program ends, whatever ends it: a recording or a
// replay says how the game ended.
using EndOfRunHook = int (*)(int code);  // the exit code to end with
void setEndOfRunHook(EndOfRunHook hook);
// Where console text goes instead of standard output (nullptr: stdout).
using ConsoleSink = void (*)(const char* text);
void setConsoleSink(ConsoleSink sink);

}  // namespace platform
