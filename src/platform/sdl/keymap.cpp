#include "platform/sdl/keymap.h"

#include "platform/sdl/sdlBackend.h"

namespace sdl {

PcKey pcKeyFor(SDL_Scancode key) {
  // Letters in alphabetical order, as their PC scan codes.
  static const uint8_t letters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                      49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  if (key >= SDL_SCANCODE_A && key <= SDL_SCANCODE_Z) return {letters[key - SDL_SCANCODE_A], false};
  if (key >= SDL_SCANCODE_1 && key <= SDL_SCANCODE_0) return {uint8_t(2 + key - SDL_SCANCODE_1), false};
  if (key >= SDL_SCANCODE_F1 && key <= SDL_SCANCODE_F10) return {uint8_t(59 + key - SDL_SCANCODE_F1), false};
  switch (key) {
    case SDL_SCANCODE_ESCAPE: return {1, false};
    case SDL_SCANCODE_MINUS: return {12, false};
    case SDL_SCANCODE_EQUALS: return {13, false};
    case SDL_SCANCODE_BACKSPACE: return {14, false};
    case SDL_SCANCODE_TAB: return {15, false};
    case SDL_SCANCODE_LEFTBRACKET: return {26, false};
    case SDL_SCANCODE_RIGHTBRACKET: return {27, false};
    case SDL_SCANCODE_RETURN: return {28, false};
    case SDL_SCANCODE_LCTRL: return {29, false};
    case SDL_SCANCODE_SEMICOLON: return {39, false};
    case SDL_SCANCODE_APOSTROPHE: return {40, false};
    case SDL_SCANCODE_GRAVE: return {41, false};
    case SDL_SCANCODE_LSHIFT: return {42, false};
    case SDL_SCANCODE_BACKSLASH: return {43, false};
    case SDL_SCANCODE_COMMA: return {51, false};
    case SDL_SCANCODE_PERIOD: return {52, false};
    case SDL_SCANCODE_SLASH: return {53, false};
    case SDL_SCANCODE_RSHIFT: return {54, false};
    case SDL_SCANCODE_KP_MULTIPLY: return {55, false};
    case SDL_SCANCODE_LALT: return {56, false};
    case SDL_SCANCODE_SPACE: return {57, false};
    case SDL_SCANCODE_CAPSLOCK: return {58, false};
    case SDL_SCANCODE_NUMLOCKCLEAR: return {69, false};
    case SDL_SCANCODE_SCROLLLOCK: return {70, false};
    case SDL_SCANCODE_KP_7: return {71, false};
    case SDL_SCANCODE_KP_8: return {72, false};
    case SDL_SCANCODE_KP_9: return {73, false};
    case SDL_SCANCODE_KP_MINUS: return {74, false};
    case SDL_SCANCODE_KP_4: return {75, false};
    case SDL_SCANCODE_KP_5: return {76, false};
    case SDL_SCANCODE_KP_6: return {77, false};
    case SDL_SCANCODE_KP_PLUS: return {78, false};
    case SDL_SCANCODE_KP_1: return {79, false};
    case SDL_SCANCODE_KP_2: return {80, false};
    case SDL_SCANCODE_KP_3: return {81, false};
    case SDL_SCANCODE_KP_0: return {82, false};
    case SDL_SCANCODE_KP_PERIOD: return {83, false};
    case SDL_SCANCODE_NONUSBACKSLASH: return {86, false};
    case SDL_SCANCODE_F11: return {87, false};
    case SDL_SCANCODE_F12: return {88, false};
    // The grey keys of the enhanced keyboard.
    case SDL_SCANCODE_KP_ENTER: return {28, true};
    case SDL_SCANCODE_RCTRL: return {29, true};
    case SDL_SCANCODE_KP_DIVIDE: return {53, true};
    case SDL_SCANCODE_RALT: return {56, true};
    case SDL_SCANCODE_HOME: return {71, true};
    case SDL_SCANCODE_UP: return {72, true};
    case SDL_SCANCODE_PAGEUP: return {73, true};
    case SDL_SCANCODE_LEFT: return {75, true};
    case SDL_SCANCODE_RIGHT: return {77, true};
    case SDL_SCANCODE_END: return {79, true};
    case SDL_SCANCODE_DOWN: return {80, true};
    case SDL_SCANCODE_PAGEDOWN: return {81, true};
    case SDL_SCANCODE_INSERT: return {82, true};
    case SDL_SCANCODE_DELETE: return {83, true};
    default: return {0, false};
  }
}

bool pcScanCodeForUsage(int usbUsage, uint8_t& scanCode, bool& grey) {
  const PcKey key = pcKeyFor(SDL_Scancode(usbUsage));
  scanCode = key.scanCode;
  grey = key.grey;
  return key.scanCode != 0;
}

}  // namespace sdl
