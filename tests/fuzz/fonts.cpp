// A .FNT font from the fuzzer (cut or padded to its 4112 bytes) in a font
// slot, then text of all 256 characters drawn at the picture's edges, to the
// screen and into the frame buffer, plain, outlined and on a box.
#include <cstddef>
#include <cstdint>

#include "fuzzSupport.h"
#include "render/frameBuffer.h"
#include "ui/fonts.h"

namespace {

constexpr int16_t slot = 3;

// Every character code, in texts of at most 255 (the game's limit).
Text characters(int first, int count) {
  char bytes[255];
  for (int i = 0; i < count; ++i) bytes[i] = char(first + i);
  return Text(bytes, count);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::enterWorkFolder("fonts", argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::freshDrawing();
  // A block of the font's own size, so a glyph row read past it is caught.
  fuzz::Bytes font = fuzz::exactly(data, size, fontFileSize);
  fontCount = 4;
  fontSlots[slot] = reinterpret_cast<Font*>(font.data());

  const Text low = characters(0, 128), high = characters(128, 128), all = characters(1, 255);
  const int16_t places[][2] = {{0, 0},   {-4, -4}, {316, 196}, {-300, 100},
                               {0, 199}, {319, 0}, {160, -15}, {-32768, 32767}};
  for (const auto& place : places) {
    const int16_t x = place[0], y = place[1];
    drawText(x, y, low, 15, slot);
    drawTextToBuffer(x, y, high, 14, slot);
    drawTextToBuffer(x, y, all, 1, slot);
    drawOutlinedText(x, y, high, 10, 0, slot, true);
    drawOutlinedText(x, y, low, 10, 0, slot, false);
    drawTextOnBox(x, y, all, 14, 1, slot);
  }
  selectFont(slot);
  setTextTarget(frameBuffer);
  drawGlyphs(-8, 192, all, 7);
  initFonts();  // the slot's block goes with this run
  return 0;
}
