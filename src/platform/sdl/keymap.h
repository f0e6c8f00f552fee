// SDL's physical keys as PC scan codes (set 1).
#pragma once
#include <SDL.h>

#include "platform/pcKeys.h"

namespace sdl {

using platform::PcKey;

// SDL's scancodes are the keys' USB usage numbers.
inline PcKey pcKeyFor(SDL_Scancode key) { return platform::pcKeyForUsage(int(key)); }

}  // namespace sdl
