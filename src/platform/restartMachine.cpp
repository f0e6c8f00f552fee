/*
 * Returns the whole platform layer to its starting state on a chosen backend, so a new run starts
 * as the program did.
 */
#include <cstring>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/gameProgress.h"
#include "platform/gamepad.h"
#include "platform/headless/headless.h"
#include "platform/host.h"
#include "platform/hostSettings.h"
#include "platform/keyboard.h"
#include "platform/memory.h"
#include "platform/mouse.h"
#include "platform/recording.h"
#include "platform/screenshot.h"
#include "platform/scriptedClock.h"
#include "platform/scriptedInput.h"
#include "platform/speaker.h"

namespace platform {

void restartMachine(const Backend& chosen) {
  closeDisplay();
  speakerOff();
  headless::stopScriptFile();
  abandonRecording();
  clearScriptedEvents();
  resetScriptedClock();
  keepUpWith(nullptr);
  // Scripts, recording and scripted clock are stopped before the backend changes.
  useBackend(chosen);
  resetClock();
  resetKeyboard();
  resetPad();
  takeCloseRequest();
  closeAllFiles();
  setDataFolder("", {});
  setSaveFolder("");
  setScreenshotScale(1);
  resetHostSettings();
  resetMouse();
  // This comes after abandonRecording, so it is never recorded. It clears the buttons, which
  // resetMouse keeps, and places the pointer at the centre, 320 by 100 in driver units.
  feedMouse(160, 100, 0);
  resetMemory(defaultMemoryBudget);
  setConsoleSink(nullptr);
  setExitHook(nullptr);
  setEndOfRunHook(nullptr);
  listenToGameProgress(nullptr);
  uint8_t black[768] = {};
  writePalette(black);
  std::memset(screenSurface(), 0, screenBytes);
}

}  // namespace platform
