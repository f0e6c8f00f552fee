// The backend as the platform layer sees it, the run's options and its time;
// the window, the sound, the input and the controllers have files of their own.
#include "platform/sdl/sdlBackend.h"

#include <SDL.h>

#include <chrono>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/host.h"
#include "platform/hostSettings.h"
#include "platform/keyboard.h"
#include "platform/scriptedClock.h"
#include "platform/sdl/sdlAudio.h"
#include "platform/sdl/sdlControllers.h"
#include "platform/sdl/sdlInput.h"
#include "platform/sdl/sdlRun.h"
#include "platform/sdl/sdlVideo.h"

namespace sdl {

namespace {
Options options;
detail::Clock::time_point started;
}  // namespace

namespace detail {

const Options& runOptions() { return options; }

uint64_t realNow() {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - started).count();
  return uint64_t(static_cast<unsigned __int128>(ns) * platform::timerCyclesPerSecond / 1000000000u);
}

// A replay keeps the game's time as scripts do (platform/scriptedClock.h), so
// it runs exactly as it did when recorded, however busy the machine; the
// window shows it held back to real time. A recording keeps that time too,
// jumping on (and saying so in the recording) where the machine fell behind.
bool scriptedTime() { return options.replay || options.recording; }

uint64_t now() { return scriptedTime() ? platform::scriptedNow() : realNow(); }

Clock::time_point timeOf(uint64_t cycles) {
  const auto ns = int64_t(static_cast<unsigned __int128>(cycles) * 1000000000u / platform::timerCyclesPerSecond);
  return started + std::chrono::nanoseconds(ns);
}

}  // namespace detail

namespace {

void shutdown() {
  detail::closeControllers();
  detail::closeSound();
  detail::closeDisplay();
  SDL_Quit();
}

// The player changed a setting in the game: the window, the sound and the
// controllers follow at once.
void applySettings(const platform::HostSettings& before) {
  const platform::HostSettings& now = platform::hostSettings();
  if (now.volume != before.volume || now.rawSpeaker != before.rawSpeaker) detail::soundSettingsChanged();
  if (now.controllers != before.controllers) detail::enableControllers(now.controllers);
  detail::videoSettingsChanged(before);
}

const platform::Backend backend{"sdl",
                                detail::openDisplay,
                                detail::closeDisplay,
                                detail::now,
                                detail::pollEvents,
                                detail::sleepUntil,
                                detail::refreshCycles,
                                detail::speakerChanged,
                                shutdown};

}  // namespace

void start(const Options& chosen) {
  options = chosen;
  detail::resetInputGate();
  platform::resetScriptedClock();
  platform::keepUpWith(options.recording ? detail::realNow : nullptr);
  started = detail::Clock::now();
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_Init(0);
  platform::useBackend(backend);
  platform::takeCloseRequest();
  platform::setKeyboardLocks(SDL_GetModState() & KMOD_CAPS, SDL_GetModState() & KMOD_NUM);
  detail::startControllers(platform::hostSettings().controllers);
  detail::openSound();
  platform::setSettingsApplier(applySettings);
}

}  // namespace sdl
