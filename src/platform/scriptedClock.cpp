#include "platform/scriptedClock.h"

#include "platform/clock.h"
#include "platform/recording.h"
#include "platform/scriptedInput.h"

namespace platform {

namespace {

constexpr uint64_t pollCycles = 16;

struct ScriptedClock {
  uint64_t cycles = 0;
  // Which poll of its tick the last one was: late jumps are placed by it.
  uint32_t pollTick = UINT32_MAX;
  uint32_t pollOfTick = 0;
  RealClock real = nullptr;
};
ScriptedClock clock;

uint32_t tickOf(uint64_t cycles) { return uint32_t(cycles / timerCyclesPerTick); }

void countPoll() {
  const uint32_t tick = tickOf(clock.cycles);
  if (tick == clock.pollTick) {
    ++clock.pollOfTick;
    return;
  }
  clock.pollTick = tick;
  clock.pollOfTick = 0;
}

void jumpTo(uint32_t toTick) {
  if (toTick <= tickOf(clock.cycles)) return;
  clock.cycles = uint64_t(toTick) * timerCyclesPerTick;
  clock.pollTick = toTick;
  clock.pollOfTick = 0;
}

// A whole tick or more behind the real clock: on to the real tick, noted in
// the recording so that a replay jumps at the same poll.
void keepUp() {
  const uint64_t real = clock.real();
  if (real < clock.cycles + timerCyclesPerTick) return;
  const LateJump jump{clock.pollTick, clock.pollOfTick, tickOf(real)};
  recordLate(jump);
  jumpTo(jump.toTick);
}

}  // namespace

void resetScriptedClock() { clock = ScriptedClock{}; }

uint64_t scriptedNow() { return clock.cycles; }

void scriptedPoll() {
  clock.cycles += pollCycles;
  countPoll();
  LateJump jump;
  if (clock.real) keepUp();
  else
    while (takeLateJump(clock.pollTick, clock.pollOfTick, jump)) jumpTo(jump.toTick);
  deliverScriptedEvents(tickOf(clock.cycles));
}

void scriptedWait(uint64_t cycles) {
  if (cycles > clock.cycles) clock.cycles = cycles;
}

void keepUpWith(RealClock real) { clock.real = real; }

}  // namespace platform
