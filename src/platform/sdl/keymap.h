// SDL's physical keys as PC scan codes (set 1).
#pragma once
#include <SDL.h>

#include <cstdint>

namespace sdl {

struct PcKey {
  uint8_t scanCode;  // 0: a key the PC keyboard did not have
  bool grey;         // sent after the 224 prefix byte
};

PcKey pcKeyFor(SDL_Scancode key);

}  // namespace sdl
