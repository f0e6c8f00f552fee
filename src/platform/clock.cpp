/*
 * Delivers the clock's ticks on the game's thread. pump works out from the backend's time how many
 * ticks are due, calls the current handler once for each tick not yet delivered, then polls the
 * backend's events. tickCount and idle both go through pump, so reading the counter or waiting is
 * what delivers ticks.
 */
#include "platform/clock.h"

#include <ctime>

#include "platform/host.h"

namespace platform {

namespace {
uint32_t ticksDelivered = 0;
TickHandler currentTickHandler = systemTickHandler;
bool pumping = false;
bool inTick = false;
}  // namespace

void systemTickHandler() {}

TickHandler tickHandler() { return currentTickHandler; }

void setTickHandler(TickHandler handler) { currentTickHandler = handler ? handler : systemTickHandler; }

// A program that ended inside a delivery (from a poll) left it unfinished.
void resetClock() {
  ticksDelivered = 0;
  currentTickHandler = systemTickHandler;
  pumping = inTick = false;
}

void pump() {
  if (pumping) return;  // a handler that polls must not re-enter delivery
  pumping = true;
  // A backend time of 200000 cycles makes 3 ticks due (200000 / 65536), so a counter at 1 calls
  // the handler twice.
  const uint64_t due = backend().now() / timerCyclesPerTick;
  while (ticksDelivered < due) {
    ++ticksDelivered;
    inTick = true;
    currentTickHandler();
    inTick = false;
  }
  backend().pollEvents();
  pumping = false;
}

uint32_t tickCount() {
  pump();
  return ticksDelivered;
}

uint64_t gameMoment() { return inTick ? uint64_t(ticksDelivered) * timerCyclesPerTick : backend().now(); }

void idle() {
  // Sleeps until the first undelivered tick's time: after 3 ticks, until cycle 262144 (4 * 65536).
  const uint64_t nextTick = (uint64_t(ticksDelivered) + 1) * timerCyclesPerTick;
  backend().sleepUntil(nextTick, true);
  pump();
}

uint32_t timeOfDayHundredths() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  const uint32_t seconds = uint32_t(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
  // tv_nsec / 10000000 adds the hundredths of the current second, 0..99.
  return seconds * 100 + uint32_t(now.tv_nsec / 10000000);
}

}  // namespace platform
