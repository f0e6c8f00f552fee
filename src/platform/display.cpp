#include "platform/display.h"

#include <cstring>

#include "platform/console.h"
#include "platform/host.h"

namespace platform {

namespace {
uint8_t screen[screenBytes];
uint8_t colourRegisters[768];
bool isOpen = false;
}  // namespace

bool openDisplay() {
  if (!isOpen) isOpen = backend().openDisplay();
  return isOpen;
}

void closeDisplay() {
  if (isOpen) {
    backend().closeDisplay();
    consoleFreshLine();
  }
  isOpen = false;
}

bool displayOpen() { return isOpen; }

uint8_t* screenSurface() { return screen; }

void writePalette(const uint8_t palette[768]) {
  for (int i = 0; i < 768; ++i) colourRegisters[i] = palette[i] & 63;
}

const uint8_t* displayPalette() { return colourRegisters; }

void waitVerticalRetrace() {
  const uint64_t period = backend().refreshCycles();
  const uint64_t next = (backend().now() / period + 1) * period;
  backend().sleepUntil(next, false);
  pump();
}

}  // namespace platform
