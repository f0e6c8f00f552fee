// The speaker through the sound card: its changes played as a square wave on
// SDL's audio thread.
#pragma once
#include <cstdint>

namespace sdl::detail {

// Opens the sound device as the run's options and the settings say (closing one left open);
// without one the game plays silent and says so once.
void openSound();
void closeSound();
// The volume or the speaker's softening changed (platform/hostSettings.h).
void soundSettingsChanged();
// `cycles`: the interval timer's time of the change.
void speakerChanged(uint16_t hertz, uint64_t cycles);

}  // namespace sdl::detail
