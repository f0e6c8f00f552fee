// The picture on the page's canvas, scaled to the canvas's own pixels (the
// page sizes it to its place on the screen), the same sharp way as in a
// desktop window, at most once a refresh of the screen.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <vector>

#include "platform/clock.h"
#include "platform/present.h"
#include "platform/web/webParts.h"

namespace web {
namespace {

struct Screen {
  bool open = false;
  uint64_t lastPresent = 0;
  platform::ShownPicture shown;
  int width = 0, height = 0;  // the canvas's pixels
  platform::PictureScaler scaler{platform::PictureScaler::Order::rgbaBytes};
  std::vector<uint32_t> pixels;
};
Screen screen;
constexpr uint64_t refresh = platform::timerCyclesPerSecond / 60;

void present() {
  int width = 0, height = 0;
  emscripten_get_canvas_element_size(canvasTarget, &width, &height);
  if (width < 1 || height < 1) return;
  if (width != screen.width || height != screen.height) screen.shown.stale = true;  // the page resized it
  if (!screen.shown.update()) return;
  screen.width = width;
  screen.height = height;
  screen.pixels.resize(size_t(width) * size_t(height));
  screen.scaler.scale(screen.shown.picture, screen.shown.palette, screen.pixels.data(), width, height);
  EM_ASM(
      {
        const canvas = document.querySelector(UTF8ToString($0));
        const bytes = new Uint8ClampedArray(HEAPU8.buffer, $1, $2 * $3 * 4);
        canvas.getContext('2d').putImageData(new ImageData(bytes, $2, $3), 0, 0);
      },
      canvasTarget, screen.pixels.data(), width, height);
}

}  // namespace

bool openDisplay() {
  screen.open = true;
  screen.shown.stale = true;
  EM_ASM({
    if (Module.vellmorShown) Module.vellmorShown();
  });
  return true;
}

void closeDisplay() { screen.open = false; }
bool displayOpen() { return screen.open; }
uint64_t lastPresent() { return screen.lastPresent; }

void presentIfDue() {
  if (!screen.open) return;
  const uint64_t t = now();
  if (t / refresh == screen.lastPresent / refresh && !screen.shown.stale) return;
  screen.lastPresent = t;
  present();
}

}  // namespace web
