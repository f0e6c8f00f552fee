/*
 * Maps a USB usage number to a PC scan code; scan code 0 returns false.
 */
#include "platform/sdl/keymap.h"

#include "platform/sdl/sdlBackend.h"

namespace sdl {

bool pcScanCodeForUsage(int usbUsage, uint8_t& scanCode, bool& grey) {
  const PcKey key = pcKeyFor(SDL_Scancode(usbUsage));
  scanCode = key.scanCode;
  grey = key.grey;
  return key.scanCode != 0;
}

}  // namespace sdl
