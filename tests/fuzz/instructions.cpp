// VELLMOR.TXT from the fuzzer, shown by the instructions viewer with the
// game's font and paged through by keys on the headless clock: page down,
// end, up, home, down, page up, end, then Esc to close.
#include <cstddef>
#include <cstdint>

#include "fuzzSupport.h"
#include "render/frameBuffer.h"
#include "resources/archive.h"
#include "ui/fonts.h"
#include "ui/instructions.h"

namespace {

Font gameFont{};

struct Key {
  uint8_t scanCode;
  bool grey;
};

constexpr Key pgDn{81, true}, end{79, true}, up{72, true}, home{71, true}, down{80, true}, pgUp{73, true},
    esc{1, false};
constexpr Key keys[] = {pgDn, pgDn, end, up, home, down, pgUp, end, pgDn, esc};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::enterWorkFolder("instructions", argc, argv);
  fuzz::copyDataFile("VELLMOR.IDF");
  fuzz::freshPlatform();
  openArchive(gameArchive, "VELLMOR.IDF");
  if (archiveStatus != 0) __builtin_trap();
  readMember(gameArchive, "FONT1.FNT", &gameFont, fontFileSize);
  closeArchive(gameArchive);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::freshDrawing();
  fontSlots[1] = &gameFont;
  fontCount = 4;
  fuzz::writeFile("VELLMOR.TXT", data, size);
  uint32_t tick = 2;
  for (const Key& key : keys) {
    headless::scheduleKey(tick, key.scanCode, key.grey, false);
    headless::scheduleKey(tick + 1, key.scanCode, key.grey, true);
    tick += 3;
  }
  // The viewer must close on the Esc; still waiting after it is a finding.
  headless::setTickLimit(tick + 50);
  showInstructions();
  initFonts();
  return 0;
}
