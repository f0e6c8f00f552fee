// The player's settings of the host: how loud and how soft the speaker
// sounds, how the picture fills the window, full screen, the window's size,
// the screenshots' size, the controllers. The game changes them (its
// settings screen) and the backend applies them at once; the backend may
// change some itself (Alt+Enter, the window dragged larger) and the game
// hears of it, to remember them.
#pragma once
#include <cstdint>

namespace platform {

// Fill: whole-number steps, then a smooth fit of what remains (as large as
// the window allows). Whole steps: only whole-number steps, black around.
enum class PictureFit : uint8_t { fill, wholeSteps };

struct HostSettings {
  int volume = 50;          // 0..100
  bool rawSpeaker = false;  // the bare square wave, without the cone's softening
  bool soundOn = true;      // the game's own sound switch (F2) at the start
  bool fullscreen = false;
  int windowWidth = 960, windowHeight = 720;  // the window when not full screen
  PictureFit fit = PictureFit::fill;
  int screenshotScale = 1;  // F12's pictures: 1 is 320 x 200, up to maxScreenshotScale
  bool controllers = true;  // game controllers steer and press keys

  bool operator==(const HostSettings&) const = default;
};

constexpr int minimumVolume = 0, maximumVolume = 100;
constexpr int minimumWindowSide = 320, maximumWindowSide = 16384;

const HostSettings& hostSettings();

// The game's change: kept, then the backend applies what differs.
void changeHostSettings(const HostSettings& settings);
// The backend's own change (it has applied it already): kept, then the
// game is told.
void hostChangedSettings(const HostSettings& settings);

// `before`: the settings as they were.
using SettingsHook = void (*)(const HostSettings& before);
void setSettingsApplier(SettingsHook apply);      // the backend's
void setSettingsListener(SettingsHook listener);  // the game's

// Back to the defaults, with no backend applying and no one listening.
void resetHostSettings();

}  // namespace platform
