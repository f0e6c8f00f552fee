#include "platform/display.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/console.h"
#include "platform/host.h"

namespace platform {

namespace {
uint8_t screen[screenBytes];
uint8_t colourRegisters[768];
bool isOpen = false;
ExitHook exitHook = nullptr;
EndOfRunHook endOfRunHook = nullptr;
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

namespace {
std::vector<uint8_t> icon;
int iconSize = 0;
IconChangedHook iconChanged = nullptr;
}  // namespace

void setWindowIcon(const uint8_t* rgba, int size) {
  if (!rgba || size < 1) return;
  icon.assign(rgba, rgba + size_t(size) * size_t(size) * 4);
  iconSize = size;
  if (iconChanged) iconChanged();
}

const uint8_t* windowIcon(int& size) {
  size = iconSize;
  return icon.empty() ? nullptr : icon.data();
}

void setIconChangedHook(IconChangedHook hook) { iconChanged = hook; }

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

// The program ends here rather than in the console: its end is the last
// switch back to text mode, and that switch starts the console's line afresh,
// so the display uses the console and never the other way round.
void setExitHook(ExitHook hook) { exitHook = hook; }
void setEndOfRunHook(EndOfRunHook hook) { endOfRunHook = hook; }

void exitProgram(int code) {
  if (const EndOfRunHook hook = endOfRunHook) {
    endOfRunHook = nullptr;  // once, even if the hook itself ends the program
    code = hook(code);
  }
  closeDisplay();
  std::fflush(stdout);
  if (exitHook) exitHook(code);  // the headless tests' way out; may not return
  backend().shutdown();
  std::exit(code);
}

}  // namespace platform
