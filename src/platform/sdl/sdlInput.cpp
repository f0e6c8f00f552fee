#include "platform/sdl/sdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/console.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/scriptedClock.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/sdlControllers.h"
#include "platform/sdl/sdlRun.h"
#include "platform/sdl/sdlVideo.h"

namespace sdl::detail {

namespace {

void keyEvent(const SDL_KeyboardEvent& event) {
  const bool pressed = event.type == SDL_KEYDOWN;
  if (event.keysym.scancode == SDL_SCANCODE_RETURN) {
    if (pressed && (event.keysym.mod & KMOD_ALT)) {
      if (!event.repeat) toggleFullscreen();
      display->enterSwallowed = true;
      return;
    }
    if (!pressed && display->enterSwallowed) {
      display->enterSwallowed = false;
      return;
    }
  }
  const PcKey key = pcKeyFor(event.keysym.scancode);
  if (key.scanCode == 0) return;
  // The key's label in the player's layout (SDL's key symbol, unshifted).
  const SDL_Keycode symbol = event.keysym.sym;
  const char label = symbol > ' ' && symbol < 127 ? char(symbol) : 0;
  platform::feedKeyEvent(key.scanCode, key.grey, !pressed, label);
}

// SDL's button masks as the mouse driver's button word.
uint16_t buttonWord(Uint32 held) {
  return uint16_t((held & SDL_BUTTON_LMASK ? 1 : 0) | (held & SDL_BUTTON_RMASK ? 2 : 0) |
                  (held & SDL_BUTTON_MMASK ? 4 : 0));
}

void mouseMoved(int windowX, int windowY, Uint32 held) {
  // Events come in window points, the view is laid out in the renderer's
  // pixels; on a high-density screen the two differ.
  int pointsWide = 1, pointsHigh = 1, pixelsWide = 1, pixelsHigh = 1;
  SDL_GetWindowSize(display->window, &pointsWide, &pointsHigh);
  outputSize(pixelsWide, pixelsHigh);
  if (pointsWide > 0 && pointsHigh > 0) {
    windowX = windowX * pixelsWide / pointsWide;
    windowY = windowY * pixelsHigh / pointsHigh;
  }
  int x = 0, y = 0;
  platform::pictureAt(display->view, windowX, windowY, x, y);
  display->heldButtons = held;
  platform::feedMouse(x, y, buttonWord(held));
}

void mouseButton(const SDL_MouseButtonEvent& event) {
  const Uint32 mask = SDL_BUTTON(event.button);
  const Uint32 held = event.state == SDL_PRESSED ? display->heldButtons | mask : display->heldButtons & ~mask;
  mouseMoved(event.x, event.y, held);
}

bool isPlayerInput(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return true;
    default: return false;
  }
}

void handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: platform::requestClose(); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: keyEvent(event.key); break;
    case SDL_MOUSEMOTION: mouseMoved(event.motion.x, event.motion.y, event.motion.state); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: mouseButton(event.button); break;
    case SDL_CONTROLLERDEVICEADDED: controllerAdded(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: controllerRemoved(event.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: controllerButton(event.cbutton); break;
    case SDL_CONTROLLERAXISMOTION: controllerAxis(event.caxis); break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) windowResized();
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED) display->shown.stale = true;
      break;
    default: break;
  }
}

// While recording, input waits for the first poll of the next tick.
struct InputGate {
  uint32_t lastPollTick = UINT32_MAX;
  std::vector<SDL_Event> held;
};
InputGate gate;

// Input waits for the next tick anyway, so the sleep never ends early.
void scriptedSleepUntil(uint64_t cycles) {
  if (cycles <= platform::scriptedNow()) return;
  if (realNow() < cycles) std::this_thread::sleep_until(timeOf(cycles));
  platform::scriptedWait(cycles);
  presentIfDue();
}

// The next time a wait wakes: its end, the next refresh or the next tick,
// whichever comes first; `tickFirst` says it is the tick.
uint64_t nextWaking(uint64_t t, uint64_t cycles, bool& tickFirst) {
  uint64_t until = cycles;
  if (display) until = std::min(until, (display->lastPresent / display->refresh + 1) * display->refresh);
  // Ticks fall due on time even while a dialog waits for the next refresh.
  const uint64_t nextTick = (t / platform::timerCyclesPerTick + 1) * platform::timerCyclesPerTick;
  tickFirst = nextTick < until;
  return tickFirst ? nextTick : until;
}

}  // namespace

void resetInputGate() { gate = InputGate{}; }

void pollEvents() {
  const Options& options = runOptions();
  if (scriptedTime()) platform::scriptedPoll();
  if (!display) return;
  const uint32_t tick = uint32_t(now() / platform::timerCyclesPerTick);
  const bool firstPollOfTick = tick != gate.lastPollTick;
  gate.lastPollTick = tick;
  if (firstPollOfTick) {
    for (const SDL_Event& held : gate.held) handleEvent(held);
    gate.held.clear();
  }
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    const bool input = isPlayerInput(event) || event.type == SDL_QUIT;
    if (input && options.replay && event.type != SDL_QUIT) continue;
    if (input && options.recording && !firstPollOfTick) gate.held.push_back(event);
    else handleEvent(event);
  }
  presentIfDue();
}

void sleepUntil(uint64_t cycles, bool wakeOnInput) {
  if (scriptedTime()) return scriptedSleepUntil(cycles);
  for (;;) {
    const uint64_t t = now();
    if (t >= cycles) return;
    bool tickFirst = false;
    const uint64_t until = nextWaking(t, cycles, tickFirst);
    if (until > t) {
      const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(timeOf(until) - Clock::now()).count();
      if (display && wait >= 1) {
        if (SDL_WaitEventTimeout(nullptr, int(wait))) {
          if (wakeOnInput) return;  // let the game look at it
          platform::pump();
          continue;
        }
      } else {
        std::this_thread::sleep_until(timeOf(until));
      }
    }
    if (tickFirst) platform::pump();
    presentIfDue();
  }
}

}  // namespace sdl::detail
