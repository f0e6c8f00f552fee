// VELLMOR.IMG from the fuzzer: loaded as start-up loads it (a file that ends
// early stops the game), then every image that was loaded drawn with every
// blitter at the picture's corners and edges and partly off it, and freed.
#include <cstddef>
#include <cstdint>

#include "fuzzSupport.h"
#include "render/frameBuffer.h"
#include "render/images.h"
#include "ui/fonts.h"

namespace {

void drawEverywhere(const Image* image) {
  const int w = imageWidth(*image), h = imageHeight(*image);
  const int places[][2] = {
      {0, 0},
      {320 - w, 0},
      {0, 200 - h},
      {320 - w, 200 - h},  // flush in the corners
      {-w / 2, -h / 2},
      {320 - w / 2, -h / 2},
      {-w / 2, 200 - h / 2},
      {320 - w / 2, 200 - h / 2},  // half off
      {160 - w / 2, -h + 1},
      {160 - w / 2, 199},
      {-w + 1, 100 - h / 2},
      {319, 100 - h / 2},  // one row or column on
  };
  for (const auto& place : places) {
    const auto x = int16_t(place[0]), y = int16_t(place[1]);
    drawSprite(x, y, image, 8, 0);
    drawSprite(x, y, image, 200, 1);
    orImage(x, y, image);
    andImage(x, y, image);
    putImage(x, y, image);
    putImageShifted(x, y, image, 24);
    putImageOnScreen(x, y, image);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::enterWorkFolder("images", argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::freshDrawing();
  fuzz::writeFile("VELLMOR.IMG", data, size);
  // What was loaded before an early end stays; the file it left open is
  // closed by the next run's fresh platform.
  fuzz::endsProgram(loadAllImages);
  for (int table = 0; table < imageTableCount; ++table)
    for (int slot = 0; slot < 48; ++slot)
      if (const Image* image = imageAt(ImageTable(table), slot)) drawEverywhere(image);
  freeAllImages();
  return 0;
}
