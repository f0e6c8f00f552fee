/*
 * A wait ends once the clock's low byte differs from lastTick, and that byte then becomes the new
 * lastTick.
 */
#include "resources/pacing.h"

#include "platform/clock.h"
#include "platform/keyboard.h"

uint16_t lastTick = 0;
uint8_t quitRequested = 0;

uint16_t tickLowByte() { return uint16_t(platform::tickCount() & 0xFF); }

void waitForNextTick(TickWait wait) {
  const bool keyEnds = wait == TickWait::tickOrKey;
  while (tickLowByte() == lastTick && !(keyEnds && platform::keyOrCloseWaiting())) platform::idle();
  lastTick = tickLowByte();
}
