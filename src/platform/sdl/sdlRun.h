// What the pieces of the SDL backend share about the run: the options it was
// started with and its time (sdlBackend.cpp).
#pragma once
#include <chrono>
#include <cstdint>

#include "platform/sdl/sdlBackend.h"

namespace sdl::detail {

using Clock = std::chrono::steady_clock;

const Options& runOptions();

// A replay or a recording keeps the game's own time, not the host's.
bool scriptedTime();
// The game's time in timer cycles: scripted or real, as the run keeps it.
uint64_t now();
// The host's time in timer cycles since the run started.
uint64_t realNow();
// When the host's clock reaches `cycles`.
Clock::time_point timeOf(uint64_t cycles);

}  // namespace sdl::detail
