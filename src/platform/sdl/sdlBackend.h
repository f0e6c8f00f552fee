// The real backend: an SDL2 window, the speaker through the sound card, the
// keyboard and mouse of the desktop, and the host's monotonic clock.
#pragma once

namespace sdl {

struct Options {
  bool fullscreen = false;
  int scale = 3;        // the window starts 320 * scale by 240 * scale
  bool mute = false;
};

void start(const Options& options);

}  // namespace sdl
