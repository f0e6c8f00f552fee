// The PC speaker: a square wave of a given frequency, or silence.
#pragma once
#include <cstdint>

namespace platform {

// On at `hertz` (retunes at once if it already sounds).
void speakerOn(uint16_t hertz);
void speakerOff();
// The frequency sounding now, 0 when silent.
uint16_t speakerFrequency();

}  // namespace platform
