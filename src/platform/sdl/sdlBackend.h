// The real backend: an SDL2 window, the speaker through the sound card, the
// keyboard and mouse of the desktop, and the host's monotonic clock.
#pragma once
#include <cstdint>
#include <vector>

namespace sdl {

// How the run goes; what the player may change (the window, the sound, the
// controllers) comes from the host's settings (platform/hostSettings.h),
// which the backend follows from the start and through every change.
struct Options {
  bool mute = false;  // no sound device at all
  // Playing a recording: its scripted events drive the game, the player's
  // keys and mouse are left alone (closing the window still asks).
  bool replay = false;
  // Recording: input reaches the game only at the first poll of a clock
  // tick, the point where a replay hands over the events of that tick.
  bool recording = false;
};

void start(const Options& options);

// For the backend's own tests, on SDL's offscreen driver: events as the
// desktop sends them (keys by their USB usage numbers, which SDL uses), and
// the window's pixels as the renderer shows them.
// `symbol`: the key's label in the layout the test plays (0: the driver's own).
void pushKey(int usbUsage, bool pressed, bool withAlt = false, int symbol = 0);
void pushMouse(int windowX, int windowY, unsigned buttons);
void pushMouseButton(int windowX, int windowY, bool pressed);  // the left button
void pushQuit();
void resizeWindow(int width, int height);  // as the player drags its edge
// The PC scan code for a key by its USB usage number (0: no PC key).
bool pcScanCodeForUsage(int usbUsage, uint8_t& scanCode, bool& grey);
bool windowPixels(std::vector<uint32_t>& pixels, int& width, int& height);

// For the benchmarks: everything the CPU does for one picture shown in a
// window of this size, into a surface through SDL's software renderer
// (`present`), or scaled straight into it as the game does when OpenGL
// would run on the CPU (`presentStraight`).
class OffscreenPresent {
 public:
  OffscreenPresent(int width, int height);
  ~OffscreenPresent();
  OffscreenPresent(const OffscreenPresent&) = delete;
  OffscreenPresent& operator=(const OffscreenPresent&) = delete;
  bool ready() const;
  void present(const uint8_t* picture, const uint8_t palette[768]);
  void presentStraight(const uint8_t* picture, const uint8_t palette[768]);

 private:
  struct Parts;
  Parts* parts_;
};
// A virtual game controller, as SDL offers for tests: plugged in, its buttons
// (SDL's numbers: A 0, B 1, Back 4, Start 6, d-pad 11-14) and left stick,
// unplugged again.
bool plugVirtualController();
void setVirtualButton(int button, bool pressed);
void setVirtualStick(int x, int y);
void unplugVirtualController();

}  // namespace sdl
