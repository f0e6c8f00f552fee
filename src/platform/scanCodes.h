// The PC keyboard's scan codes (set 1) by name: the byte a key sends when it
// is pressed; its release sends the same with releaseBit set. The grey keys
// (the arrows and the block above them, the keypad's Enter, the right Ctrl
// and Alt) send greyPrefix first, then the code of the key they double.
#pragma once
#include <cstdint>

namespace platform {

enum ScanCode : uint8_t {
  scanEsc = 1,
  scan1 = 2,
  scan0 = 11,
  scanMinus = 12,
  scanEquals = 13,
  scanBackspace = 14,
  scanTab = 15,
  scanQ = 16,
  scanY = 21,
  scanP = 25,
  scanEnter = 28,
  scanCtrl = 29,
  scanA = 30,
  scanS = 31,
  scanL = 38,
  scanLeftShift = 42,
  scanZ = 44,
  scanC = 46,
  scanN = 49,
  scanRightShift = 54,
  scanAlt = 56,
  scanSpace = 57,
  scanCapsLock = 58,
  scanF1 = 59,
  scanF10 = 68,
  scanNumLock = 69,
  scanScrollLock = 70,
  // The keypad, which the grey keys double: Home, Up, Page Up, ...
  scanKeypad7 = 71,
  scanKeypad8 = 72,
  scanKeypad9 = 73,
  scanKeypadMinus = 74,
  scanKeypad4 = 75,
  scanKeypad5 = 76,
  scanKeypad6 = 77,
  scanKeypadPlus = 78,
  scanKeypad1 = 79,
  scanKeypad2 = 80,
  scanKeypad3 = 81,
  scanKeypad0 = 82,
  scanKeypadDot = 83,
  scanF11 = 87,
  scanF12 = 88,
};

constexpr uint8_t releaseBit = 0x80;
constexpr uint8_t greyPrefix = 224;

}  // namespace platform
