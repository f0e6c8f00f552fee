// The game's time as scripts and recordings keep it, the same in every
// backend that plays one (headless, and the window or the page playing a
// script or a recording, or the window recording): every poll of the platform
// costs 16 timer cycles (about 13 microseconds, a BIOS call's worth, so a
// loop that never waits still sees time pass), and a wait ends exactly when
// it was asked to. The world changes only in frames, so this clock makes a
// run depend on nothing but the events and the ticks they arrive at.
//
// A machine too busy to keep up falls behind that clock: a recording made in
// real time lets the clock jump on to the real tick when it is a whole tick
// or more behind, and writes a "late" line saying at which poll it did, which
// a replay follows to run the same frames.
#pragma once
#include <cstdint>

namespace platform {

// Tick 0, nothing late.
void resetScriptedClock();
uint64_t scriptedNow();

// A poll: the clock moves on (or jumps where the game fell behind), then the
// scripted events due by its tick reach the game.
void scriptedPoll();
// A wait ends exactly at `cycles` (at once if the clock is past it).
void scriptedWait(uint64_t cycles);

// A recording in real time: the real clock, in timer cycles since the start,
// that the scripted clock keeps up with (nullptr: none).
using RealClock = uint64_t (*)();
void keepUpWith(RealClock real);

// The clock jumped on: at poll `poll` (counted from 0) of tick `tick`, to
// the start of tick `toTick`.
struct LateJump {
  uint32_t tick = 0;
  uint32_t poll = 0;
  uint32_t toTick = 0;
};

}  // namespace platform
