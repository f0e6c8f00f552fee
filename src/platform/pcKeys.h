// The PC keyboard's scan codes (set 1) for the keys a host reports: by their
// USB usage number (what SDL's scancodes are) or by the web's key code name
// (KeyboardEvent.code). Both name the physical key, so the keyboard layout
// never matters.
#pragma once
#include <cstdint>

namespace platform {

struct PcKey {
  uint8_t scanCode;  // 0: a key the PC keyboard did not have
  bool grey;         // sent after the 224 prefix byte
};

PcKey pcKeyForUsage(int usbUsage);
PcKey pcKeyForCode(const char* code);

}  // namespace platform
