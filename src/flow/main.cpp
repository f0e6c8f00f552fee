// The vellmor program: chooses the host backend from the options, then runs.
#include <cstdio>
#include <string>

#include "flow/hostOptions.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/sdl/sdlBackend.h"
#include "render/bgi.h"
#include "render/frameBuffer.h"
#include "render/graphicsSetup.h"
#include "resources/fileHelpers.h"
#include "resources/formatting.h"

namespace {

bool startBackend(const HostOptions& options) {
  if (!options.headless) {
    sdl::start(sdl::Options{options.fullscreen, options.scale, options.mute});
    return true;
  }
  headless::start();
  std::string error;
  if (!options.script.empty() && !headless::loadScriptFile(options.script.c_str(), error)) {
    std::fprintf(stderr, "vellmor: %s: %s\n", options.script.c_str(), error.c_str());
    return false;
  }
  // A minute of virtual time after the last scripted event, then give up.
  headless::setTickLimit(headless::lastScriptedTick() + 18 * 60);
  return true;
}

// Until the game itself is in: the display's colours and the library's
// shapes, with the mouse pointer, until Esc or the window is closed.
void showTestPicture() {
  ClearDevice();
  for (int i = 0; i < 256; ++i) {
    const int16_t x = int16_t(32 + (i % 16) * 16), y = int16_t(20 + (i / 16) * 10);
    SetFillStyle(1, uint8_t(i));
    Bar(x, y, int16_t(x + 14), int16_t(y + 8));
  }
  SetColor(15);
  Rectangle(0, 0, GetMaxX(), GetMaxY());
  Line(0, 185, GetMaxX(), 185);
  platform::resetMouse();
  platform::showMousePointer();
  flushKeys();
  while (platform::readKey() != 27) {
  }
  platform::hideMousePointer();
}

}  // namespace

int main(int argc, char** argv) {
  HostOptions options;
  std::string error;
  if (!parseHostOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "vellmor: %s\n%s\n", error.c_str(), hostUsage);
    return 2;
  }
  if (options.help) {
    std::printf("%s\n", hostUsage);
    return 0;
  }
  if (options.version) {
    std::printf("Vellmor v%s\n", VELLMOR_VERSION);
    return 0;
  }
  if (!startBackend(options)) return 2;

  initFrameBuffer();
  initFileHelpers();
  initGraphicsSetup();
  setUpGraphics();
  showTestPicture();
  CloseGraph();
  platform::exitProgram(0);
}
