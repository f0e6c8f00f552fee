/*
 * Holds the frequency now sounding and passes only real changes to the backend, each stamped with
 * the game's moment; repeated calls are dropped.
 */
#include "platform/speaker.h"

#include "platform/clock.h"
#include "platform/host.h"

namespace platform {

namespace {
uint16_t sounding = 0;
}

void speakerOn(uint16_t hertz) {
  // A frequency of 0 means silence, not a pitch.
  if (hertz == 0) return speakerOff();
  if (hertz == sounding) return;
  sounding = hertz;
  backend().speakerChanged(hertz, gameMoment());
}

void speakerOff() {
  if (sounding == 0) return;
  sounding = 0;
  backend().speakerChanged(0, gameMoment());
}

uint16_t speakerFrequency() { return sounding; }

}  // namespace platform
