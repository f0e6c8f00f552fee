// The picture on the page's canvas, scaled to the canvas's own pixels (the
// page sizes it to its place on the screen) the same sharp way as in a
// desktop window, at most once a refresh of the screen, and drawn again at
// once whenever the canvas lost its pixels. web/page-present.js draws it:
// through WebGL, where the game only sends what changed (the picture, its
// colours, and at a new size which picture pixels each canvas pixel
// shows) and the GPU scales; else on a 2D canvas, the game scaling it here.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <vector>

#include "platform/clock.h"
#include "platform/png.h"
#include "platform/present.h"
#include "platform/web/webParts.h"

namespace web {
namespace {

enum class Renderer { webgl, canvas2d };

struct Screen {
  bool open = false;
  Renderer renderer = Renderer::canvas2d;
  uint64_t lastPresent = 0;
  platform::ShownPicture shown;
  // The canvas's pixels, asked once and again whenever the page sets them
  // (vellmorRedraw); 0 until then.
  int width = 0, height = 0;
  // 2D: the picture as the canvas's pixels.
  platform::PictureScaler scaler{platform::PictureScaler::Order::rgbaBytes};
  std::vector<uint32_t> pixels;
  // WebGL: the axes' maps and the colours as the shader reads them.
  std::vector<uint16_t> columns, rows;
  uint8_t colours[256 * 4] = {};
};
Screen screen;
constexpr uint64_t refresh = platform::timerCyclesPerSecond / 60;
constexpr int mapRowLength = 1024;  // as in page-present.js

// One axis for the shader: first, second and weight (and a spare) for each
// canvas pixel, in rows of mapRowLength. Returns the number of rows.
int packAxis(int sourceSize, int outputSize, std::vector<uint16_t>& packed) {
  const platform::AxisMap map = platform::mapAxis(sourceSize, outputSize);
  const int mapRows = (outputSize + mapRowLength - 1) / mapRowLength;
  packed.assign(size_t(mapRows) * mapRowLength * 4, 0);
  for (size_t i = 0; i < size_t(outputSize); ++i) {
    packed[4 * i] = map.first[i];
    packed[4 * i + 1] = map.second[i];
    packed[4 * i + 2] = map.weight[i];
  }
  return mapRows;
}

void drawThroughWebGL(bool resized) {
  if (resized) {
    const int columnRows = packAxis(platform::screenWidth, screen.width, screen.columns);
    const int rowRows = packAxis(platform::screenHeight, screen.height, screen.rows);
    EM_ASM(
        {
          vellmorPresent.axes(new Uint16Array(HEAPU8.buffer, $0, $1 * $4), $1,
                              new Uint16Array(HEAPU8.buffer, $2, $3 * $4), $3);
        },
        screen.columns.data(), columnRows, screen.rows.data(), rowRows, mapRowLength * 4);
  }
  for (int i = 0; i < 256; ++i) {
    for (int c = 0; c < 3; ++c)
      screen.colours[4 * i + c] = platform::eightBitComponent(screen.shown.palette[3 * i + c]);
    screen.colours[4 * i + 3] = 255;
  }
  // Only the picture's rows that changed.
  const int first = screen.shown.firstChangedRow, count = screen.shown.lastChangedRow - first + 1;
  EM_ASM(
      {
        vellmorPresent.picture(HEAPU8.subarray($0, $0 + $1), $2, HEAPU8.subarray($3, $3 + $4));
        vellmorPresent.draw();
      },
      screen.shown.picture + first * platform::screenWidth, count * platform::screenWidth, first, screen.colours,
      sizeof screen.colours);
}

void drawOn2dCanvas() {
  const size_t pixels = size_t(screen.width) * size_t(screen.height);
  if (screen.pixels.size() != pixels) screen.pixels.assign(pixels, 0);
  // Only the canvas rows that show a picture row that changed.
  const auto rows = screen.scaler.scale(screen.shown.picture, screen.shown.palette, screen.pixels.data(), screen.width,
                                        screen.height, 0, screen.shown.firstChangedRow, screen.shown.lastChangedRow);
  if (rows.first > rows.last) return;
  EM_ASM({ vellmorPresent.put(new Uint8ClampedArray(HEAPU8.buffer, $0, $1 * $2 * 4), $1, $2, $3, $4); },
         screen.pixels.data(), screen.width, screen.height, rows.first, rows.last - rows.first + 1);
}

void present() {
  const bool resized = screen.width == 0;
  if (resized) {
    emscripten_get_canvas_element_size(canvasTarget, &screen.width, &screen.height);
    if (screen.width < 1 || screen.height < 1) {
      screen.width = screen.height = 0;
      return;
    }
    screen.shown.stale = true;
  }
  if (!screen.shown.update()) return;
  if (screen.renderer == Renderer::webgl) drawThroughWebGL(resized);
  else drawOn2dCanvas();
}

}  // namespace

bool openDisplay() {
  screen.open = true;
  screen.width = screen.height = 0;
  screen.shown.stale = true;
  screen.renderer = EM_ASM_INT({ return vellmorPresent.start() == 'webgl'; }) ? Renderer::webgl : Renderer::canvas2d;
  EM_ASM({
    if (Module.vellmorShown) Module.vellmorShown();
  });
  return true;
}

void closeDisplay() { screen.open = false; }
uint64_t lastPresent() { return screen.lastPresent; }

bool presentIfDue() {
  if (!screen.open) return false;
  const uint64_t t = now();
  if (t / refresh == screen.lastPresent / refresh && !screen.shown.stale) return true;
  screen.lastPresent = t;
  present();
  return false;
}

}  // namespace web

// The page's canvas lost its pixels (its size was set, or its WebGL context
// came back): everything is sent and drawn again, now. The game may be in
// any of its waits; this never waits.
extern "C" EMSCRIPTEN_KEEPALIVE void vellmorRedraw() {
  if (!web::screen.open) return;
  web::screen.width = web::screen.height = 0;
  web::present();
}
