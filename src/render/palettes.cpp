#include "render/palettes.h"

#include "platform/display.h"
#include "platform/keyboard.h"
#include "render/bgi.h"
#include "resources/archive.h"
#include "resources/formatting.h"
#include "resources/pacing.h"

Palette defaultPalette{};
Palette normalPalette{};
Palette fadePalette{};

namespace {

constexpr int holdTicks = 546;  // 547 waits: about 30 seconds

// numerator / denominator to the nearest integer, a tie to the even one.
// Exact in integers, so every step of a fade is the same on every host.
uint8_t roundedRatio(int numerator, int denominator) {
  const int quotient = numerator / denominator, twiceRest = 2 * (numerator % denominator);
  const bool up = twiceRest > denominator || (twiceRest == denominator && quotient % 2 == 1);
  return uint8_t(quotient + (up ? 1 : 0));
}

// workingPalette = fadePalette scaled by part / whole, shown, then one tick.
void showScaled(int part, int whole) {
  for (int k = 0; k < 768; ++k) workingPalette.rgb[k] = roundedRatio(part * fadePalette.rgb[k], whole);
  setPalette(workingPalette);
  waitTick();
}

bool fadeInterrupted() { return quitRequested != 0 || platform::keyOrCloseWaiting(); }

}  // namespace

void waitTick() { waitForNextTick(TickWait::tickOrKey); }

void waitTicks(int16_t n) {
  flushKeys();
  for (int i = 0; i <= n; ++i) waitTick();
}

void fadeIn() {
  blackOutPalette();
  quitRequested = 0;
  for (int i = 0; i <= 4; ++i) {
    showScaled(i, 4);
    if (fadeInterrupted()) break;
  }
  // Cut short or not, the fade ends on the full picture.
  workingPalette = fadePalette;
  setPalette(workingPalette);
  flushKeys();
}

void fadeOut() {
  workingPalette = fadePalette;
  quitRequested = 0;
  for (int n = 10; n >= 0; --n) {
    showScaled(n, 10);
    if (fadeInterrupted()) break;
  }
  blackOutPalette();
  flushKeys();
}

void loadLogo() {
  ClearDevice();
  blackOutPalette();
  screen = platform::screenSurface();
  readMember(gameArchive, "TARVO.PAL", workingPalette.rgb, sizeof workingPalette.rgb);
  // Straight onto the screen: it is there at once, unseen behind the black.
  readMember(gameArchive, "TARVO.IMG", screen, platform::screenBytes);
  fadePalette = workingPalette;
  blackOutPalette();
}

void showLogo() {
  quitRequested = 0;
  fadeIn();
  quitRequested = 0;
  waitTicks(holdTicks);
  flushKeys();  // the key that ended the hold must not cut the fade-out
  quitRequested = 0;
  fadeOut();
  blackOutPalette();
  workingPalette = defaultPalette;
  ClearDevice();
  setPalette(workingPalette);
  quitRequested = 0;
  flushKeys();
}

void makeMenuPalette() {
  workingPalette = defaultPalette;
  for (int k = 384; k < 768; ++k) workingPalette.rgb[k] = roundedRatio(2 * workingPalette.rgb[k - 384], 3);
  setPalette(workingPalette);
}
