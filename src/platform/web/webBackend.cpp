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
bool scripted = false;

uint64_t realNow() { return uint64_t((emscripten_get_now() - startedMs) * (platform::timerCyclesPerSecond / 1000.0)); }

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
uint64_t refreshCycles() { return scripted ? platform::timerCyclesPerSecond / 70 : refresh; }

// ---- the game's waits ----------------------------------------------------

void pollEvents() {
  if (scripted) platform::scriptedPoll();
  // A loop that polls without waiting still lets the page breathe.
  if (emscripten_get_now() - lastYieldMs > 50) yieldToPage(0);
  deliverArrived();
  presentIfDue();
}

void scriptedSleepUntil(uint64_t cycles) {
  if (cycles <= platform::scriptedNow()) return;
  yieldToPage(millisecondsUntil(cycles));
  platform::scriptedWait(cycles);
  presentIfDue();
}

// Sleeps until the time, the page running meanwhile; ticks fall due on time.
// What the game drew before the wait is shown at once, or at the next
// refresh when a picture was shown within this one; with nothing held back
// the page sleeps until the tick (waking at every refresh cost the page's
// thread about 1 % of a core in play).
void sleepUntil(uint64_t cycles, bool wakeOnInput) {
  if (scripted) return scriptedSleepUntil(cycles);
  for (;;) {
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
  closeDisplay();
  EM_ASM({
    if (Module.vellmorEnded) Module.vellmorEnded();
  });
}

const platform::Backend backend{"web",      openDisplay,   closeDisplay,   now,     pollEvents,
                                sleepUntil, refreshCycles, speakerChanged, shutdown};

}  // namespace

// A scripted run keeps the game's time as scripts do (platform/scriptedClock.h),
// held back to real time, so it plays exactly as the same script does
// headless.
uint64_t now() { return scripted ? platform::scriptedNow() : realNow(); }
bool scriptedRun() { return scripted; }

void start(bool scriptedRun) {
  startedMs = emscripten_get_now();
  lastYieldMs = startedMs;
  scripted = scriptedRun;
  platform::resetScriptedClock();
  platform::useBackend(backend);
  loadKeptSaves();
  platform::setFilesChangedHook(keepSaves);
  listenForInput();
  startSoundOnFirstTouch();
}

}  // namespace web

// For the page's measurements: the game's own working time so far, and the
// ticks its clock has counted (read without delivering any).
extern "C" EMSCRIPTEN_KEEPALIVE double vellmorBusyMilliseconds() { return web::busyMs; }
extern "C" EMSCRIPTEN_KEEPALIVE unsigned vellmorTicks() { return unsigned(web::now() / platform::timerCyclesPerTick); }
