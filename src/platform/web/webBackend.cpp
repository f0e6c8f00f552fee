// The browser backend's clock and the game's waits: the game runs on the
// page's thread and hands it back (Asyncify) whenever it waits, so the
// page's events, timers and audio run between.
#include "platform/web/webBackend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/scriptedClock.h"
#include "platform/web/webParts.h"

namespace web {
namespace {

// ---- time ----------------------------------------------------------------

double startedMs = 0;
Timing timing = Timing::realTime;

// The page's clock since the start, in timer cycles (standing still while
// the page is out of sight).
uint64_t realNow() { return uint64_t((pageNow() - startedMs) * (platform::timerCyclesPerSecond / 1000.0)); }

double millisecondsUntil(uint64_t cycles) {
  const uint64_t t = realNow();
  return cycles > t ? double(cycles - t) * 1000.0 / platform::timerCyclesPerSecond : 0.0;
}

// The page gets the thread back: its events, timers and audio run. The time
// between is the game's own work (its frame time, for the page to measure).
double lastYieldMs = 0;
double busyMs = 0;
void yieldToPage(double milliseconds) {
  busyMs += emscripten_get_now() - lastYieldMs;
  emscripten_sleep(unsigned(std::ceil(std::max(0.0, milliseconds))));
  lastYieldMs = emscripten_get_now();
}

constexpr uint64_t refresh = platform::timerCyclesPerSecond / 60;
bool gameTime() { return timing != Timing::realTime; }
uint64_t refreshCycles() { return gameTime() ? platform::timerCyclesPerSecond / 70 : refresh; }

// ---- the game's waits ----------------------------------------------------

// Out of sight the game waits, its clock standing still (the page may stop
// it meanwhile: another tab took the game over).
void waitWhileHidden() {
  while (pageHidden()) {
    stopIfAsked();
    yieldToPage(250);
  }
}

// While recording, input waits for the first poll of the next tick, the poll
// a replay hands it over at.
uint32_t lastPollTick = UINT32_MAX;
bool inputDue() {
  if (timing != Timing::recording) return true;
  const uint32_t tick = uint32_t(now() / platform::timerCyclesPerTick);
  const bool first = tick != lastPollTick;
  lastPollTick = tick;
  return first;
}

void pollEvents() {
  stopIfAsked();
  waitWhileHidden();
  if (gameTime()) platform::scriptedPoll();
  // A loop that polls without waiting still lets the page breathe.
  if (emscripten_get_now() - lastYieldMs > 50) yieldToPage(0);
  if (inputDue()) deliverArrived();
  presentIfDue();
}

// The game's own time, held back to the page's.
void scriptedSleepUntil(uint64_t cycles) {
  if (cycles <= platform::scriptedNow()) return;
  do {
    stopIfAsked();
    waitWhileHidden();
    yieldToPage(millisecondsUntil(cycles));
  } while (realNow() < cycles);
  platform::scriptedWait(cycles);
  presentIfDue();
}

// Sleeps until the time, the page running meanwhile; ticks fall due on time.
// What the game drew before the wait is shown at once, or at the next
// refresh when a picture was shown within this one; with nothing held back
// the page sleeps until the tick (waking at every refresh cost the page's
// thread about 1 % of a core in play).
void sleepUntil(uint64_t cycles, bool wakeOnInput) {
  if (gameTime()) return scriptedSleepUntil(cycles);
  for (;;) {
    stopIfAsked();
    waitWhileHidden();
    const uint64_t t = now();
    if (t >= cycles) return;
    const bool heldBack = presentIfDue();
    const uint64_t nextRefresh = (lastPresent() / refresh + 1) * refresh;
    const uint64_t nextTick = (t / platform::timerCyclesPerTick + 1) * platform::timerCyclesPerTick;
    const uint64_t until = std::min({cycles, heldBack ? nextRefresh : cycles, nextTick});
    yieldToPage(millisecondsUntil(until));
    if (inputArrived()) {
      if (wakeOnInput) return;  // let the game look at it
      platform::pump();
      continue;
    }
    if (now() >= nextTick) platform::pump();
  }
}

void shutdown() {
  endPage();
  closeDisplay();
  EM_ASM({
    if (Module.vellmorEnded) Module.vellmorEnded();
  });
}

const platform::Backend backend{"web",      openDisplay,   closeDisplay,   now,     pollEvents,
                                sleepUntil, refreshCycles, speakerChanged, shutdown};

}  // namespace

// A scripted or recorded run keeps the game's time as scripts do
// (platform/scriptedClock.h), held back to real time, so it plays exactly as
// the same script does headless (a recording jumps on where the page fell
// behind, and says so).
uint64_t now() { return gameTime() ? platform::scriptedNow() : realNow(); }
bool scriptedRun() { return timing == Timing::scripted; }

void start(Timing chosen) {
  platform::restartMachine(backend);
  startedMs = pageNow();
  lastYieldMs = emscripten_get_now();
  timing = chosen;
  lastPollTick = UINT32_MAX;
  if (timing == Timing::recording) platform::keepUpWith(realNow);
  startPage();
  forgetInput();
  tellProgressToPage();
  loadKeptSaves();
  platform::setFilesChangedHook(keepSaves);
  platform::setHostFileHook(keepSettings);
  listenForInput();
  startPads();
  startSoundOnFirstTouch();
}

}  // namespace web

// For the page's measurements: the game's own working time so far, and the
// ticks its clock has counted (read without delivering any).
extern "C" EMSCRIPTEN_KEEPALIVE double vellmorBusyMilliseconds() { return web::busyMs; }
extern "C" EMSCRIPTEN_KEEPALIVE unsigned vellmorTicks() { return unsigned(web::now() / platform::timerCyclesPerTick); }
