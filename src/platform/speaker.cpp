#include "platform/speaker.h"

#include "platform/host.h"

namespace platform {

namespace {
uint16_t sounding = 0;
}

void speakerOn(uint16_t hertz) {
  if (hertz == 0) return speakerOff();
  if (hertz == sounding) return;
  sounding = hertz;
  backend().speakerChanged(hertz);
}

void speakerOff() {
  if (sounding == 0) return;
  sounding = 0;
  backend().speakerChanged(0);
}

uint16_t speakerFrequency() { return sounding; }

}  // namespace platform
