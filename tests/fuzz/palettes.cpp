// 768-byte palettes from the fuzzer: the input as DEFAULT.PAL, TARVO.PAL and
// NORMAL.PAL in turn (cut or padded to three palettes), through the palette
// code the game runs: set, the logo's fades and hold, the menu's darker
// palette and the victory's colour cycling with its message box.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "flow/heroScreens.h"
#include "fuzzSupport.h"
#include "render/frameBuffer.h"
#include "render/palettes.h"
#include "ui/fonts.h"
#include "world/worldState.h"

namespace {

constexpr uint8_t enterScanCode = 28;

void tapEnter(uint32_t tick) {
  headless::scheduleKey(tick, enterScanCode, false, false);
  headless::scheduleKey(tick + 1, enterScanCode, false, true);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::enterWorkFolder("palettes", argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::freshDrawing();
  const fuzz::Bytes palettes = fuzz::exactly(data, size, 3 * 768);
  std::memcpy(defaultPalette.rgb, palettes.data(), 768);
  std::memcpy(fadePalette.rgb, palettes.data() + 768, 768);
  std::memcpy(normalPalette.rgb, palettes.data() + 2 * 768, 768);
  // A key ends the logo's hold early; later ones close the victory's box
  // whenever it opens (the keys before it are flushed).
  tapEnter(12);
  for (uint32_t tick = 300; tick < 1000; tick += 20) tapEnter(tick);
  // Nothing here may wait long: a run still waiting by then is a finding.
  headless::setTickLimit(1000);
  lastTick = 0;

  workingPalette = normalPalette;
  setPalette(workingPalette);
  showLogo();  // fade in to TARVO.PAL, hold, fade out, the default palette
  makeMenuPalette();
  fadePalette = workingPalette;
  fadeOut();
  fadeIn();
  victorySequence();
  return 0;
}
