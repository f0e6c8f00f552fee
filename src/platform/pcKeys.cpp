/*
 * Maps the physical keys a host reports to PC scan codes through one constant table that both
 * lookups scan from front to back. pcKeyForUsage matches an entry's numeric usage and pcKeyForCode
 * its name string. A hit returns that entry's scan code and grey flag, and a miss returns scan
 * code 0 with grey false. If two entries ever shared a usage or a name, the earlier one would win.
 */
#include "platform/pcKeys.h"

#include <cstring>

namespace platform {
namespace {

// One key of the table. Several entries share a scan code and differ only in grey: ControlLeft and
// ControlRight are both 29, and Slash and NumpadDivide are both 53. So a caller that drops the
// grey flag makes the two keys of each pair indistinguishable.
struct KeyName {
  // Compared with an int, so a usage above 255, such as 260, never matches any entry and falls
  // through to the miss result.
  uint8_t usage;  // USB usage on the keyboard page
  uint8_t scanCode;
  bool grey;         // one of the enhanced keyboard's grey keys
  // Matched with strcmp, so it must be exact, case included: "keya" finds nothing.
  const char* code;  // the web's name for the key
};

// Every key of the PC keyboard a host can report.
constexpr KeyName keys[] = {
    {4, 30, false, "KeyA"},
    {5, 48, false, "KeyB"},
    {6, 46, false, "KeyC"},
    {7, 32, false, "KeyD"},
    {8, 18, false, "KeyE"},
    {9, 33, false, "KeyF"},
    {10, 34, false, "KeyG"},
    {11, 35, false, "KeyH"},
    {12, 23, false, "KeyI"},
    {13, 36, false, "KeyJ"},
    {14, 37, false, "KeyK"},
    {15, 38, false, "KeyL"},
    {16, 50, false, "KeyM"},
    {17, 49, false, "KeyN"},
    {18, 24, false, "KeyO"},
    {19, 25, false, "KeyP"},
    {20, 16, false, "KeyQ"},
    {21, 19, false, "KeyR"},
    {22, 31, false, "KeyS"},
    {23, 20, false, "KeyT"},
    {24, 22, false, "KeyU"},
    {25, 47, false, "KeyV"},
    {26, 17, false, "KeyW"},
    {27, 45, false, "KeyX"},
    {28, 21, false, "KeyY"},
    {29, 44, false, "KeyZ"},
    {30, 2, false, "Digit1"},
    {31, 3, false, "Digit2"},
    {32, 4, false, "Digit3"},
    {33, 5, false, "Digit4"},
    {34, 6, false, "Digit5"},
    {35, 7, false, "Digit6"},
    {36, 8, false, "Digit7"},
    {37, 9, false, "Digit8"},
    {38, 10, false, "Digit9"},
    {39, 11, false, "Digit0"},
    {40, 28, false, "Enter"},
    {41, 1, false, "Escape"},
    {42, 14, false, "Backspace"},
    {43, 15, false, "Tab"},
    {44, 57, false, "Space"},
    {45, 12, false, "Minus"},
    {46, 13, false, "Equal"},
    {47, 26, false, "BracketLeft"},
    {48, 27, false, "BracketRight"},
    {49, 43, false, "Backslash"},
    {51, 39, false, "Semicolon"},
    {52, 40, false, "Quote"},
    {53, 41, false, "Backquote"},
    {54, 51, false, "Comma"},
    {55, 52, false, "Period"},
    {56, 53, false, "Slash"},
    {57, 58, false, "CapsLock"},
    {58, 59, false, "F1"},
    {59, 60, false, "F2"},
    {60, 61, false, "F3"},
    {61, 62, false, "F4"},
    {62, 63, false, "F5"},
    {63, 64, false, "F6"},
    {64, 65, false, "F7"},
    {65, 66, false, "F8"},
    {66, 67, false, "F9"},
    {67, 68, false, "F10"},
    {68, 87, false, "F11"},
    {69, 88, false, "F12"},
    {71, 70, false, "ScrollLock"},
    {73, 82, true, "Insert"},
    {74, 71, true, "Home"},
    {75, 73, true, "PageUp"},
    {76, 83, true, "Delete"},
    {77, 79, true, "End"},
    {78, 81, true, "PageDown"},
    {79, 77, true, "ArrowRight"},
    {80, 75, true, "ArrowLeft"},
    {81, 80, true, "ArrowDown"},
    {82, 72, true, "ArrowUp"},
    {83, 69, false, "NumLock"},
    {84, 53, true, "NumpadDivide"},
    {85, 55, false, "NumpadMultiply"},
    {86, 74, false, "NumpadSubtract"},
    {87, 78, false, "NumpadAdd"},
    {88, 28, true, "NumpadEnter"},
    {89, 79, false, "Numpad1"},
    {90, 80, false, "Numpad2"},
    {91, 81, false, "Numpad3"},
    {92, 75, false, "Numpad4"},
    {93, 76, false, "Numpad5"},
    {94, 77, false, "Numpad6"},
    {95, 71, false, "Numpad7"},
    {96, 72, false, "Numpad8"},
    {97, 73, false, "Numpad9"},
    {98, 82, false, "Numpad0"},
    {99, 83, false, "NumpadDecimal"},
    {100, 86, false, "IntlBackslash"},
    {224, 29, false, "ControlLeft"},
    {225, 42, false, "ShiftLeft"},
    {226, 56, false, "AltLeft"},
    {228, 29, true, "ControlRight"},
    {229, 54, false, "ShiftRight"},
    {230, 56, true, "AltRight"},
};

}  // namespace

// Usage numbers absent from the table, such as 50 or 72, give {0, false}, the same as any unknown
// key.
PcKey pcKeyForUsage(int usbUsage) {
  for (const KeyName& key : keys)
    if (key.usage == usbUsage) return {key.scanCode, key.grey};
  return {0, false};
}

PcKey pcKeyForCode(const char* code) {
  // This guard is needed because strcmp on a null pointer is undefined behaviour.
  if (!code) return {0, false};
  for (const KeyName& key : keys)
    if (std::strcmp(key.code, code) == 0) return {key.scanCode, key.grey};
  return {0, false};
}

}  // namespace platform
