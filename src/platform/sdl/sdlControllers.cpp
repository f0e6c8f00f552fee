/*
 * Keeps every opened game controller in one list and turns their buttons and left stick into the
 * platform's pad calls. SDL's added and removed device events open and close them, but controllers
 * open only while the host settings allow them. Starting and enabling both close the whole list
 * first. The two left-stick axes are kept so each axis event passes both to padStick. A second
 * part drives SDL's virtual joystick for the backend's tests.
 */
#include "platform/sdl/sdlControllers.h"

#include <SDL.h>

#include <vector>

#include "platform/gamepad.h"
#include "platform/hostSettings.h"
#include "platform/sdl/sdlBackend.h"

namespace sdl::detail {

namespace {

// Every controller plugged in, open; they all steer the one hero.
std::vector<SDL_GameController*> controllers;
// The last left-stick X and Y values; they are zeroed whenever controllers close or one is
// unplugged.
int stickX = 0, stickY = 0;

}  // namespace

void startControllers(bool wanted) {
  platform::resetPad();
  closeControllers();
  // Controllers already plugged in arrive as "added" events, like new ones.
  if (wanted) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void enableControllers(bool wanted) {
  platform::padReleaseAll();
  closeControllers();
  // Turning controllers off leaves the subsystem running, so turning them on again takes the loop
  // below.
  if (!wanted) return;
  // Once started, controllers plugged in earlier are announced no more.
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    return;
  }
  // Reopens each joystick SDL recognises as a game controller, since no added events come for them
  // again.
  for (int index = 0; index < SDL_NumJoysticks(); ++index)
    if (SDL_IsGameController(index)) controllerAdded(index);
}

void controllerAdded(int deviceIndex) {
  // Added events that arrive while controllers are switched off are ignored.
  if (!platform::hostSettings().controllers) return;
  if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) controllers.push_back(c);
}

void controllerRemoved(SDL_JoystickID id) {
  for (auto it = controllers.begin(); it != controllers.end(); ++it) {
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) != id) continue;
    SDL_GameControllerClose(*it);
    // Erasing invalidates the iterator, so the loop returns at once.
    controllers.erase(it);
    // Releases everything the pad holds, including presses from controllers still plugged in.
    platform::padReleaseAll();
    stickX = stickY = 0;
    return;
  }
}

void closeControllers() {
  for (SDL_GameController* c : controllers) SDL_GameControllerClose(c);
  controllers.clear();
  stickX = stickY = 0;
}

void controllerButton(const SDL_ControllerButtonEvent& event) {
  using platform::PadButton;
  const bool pressed = event.state == SDL_PRESSED;
  switch (event.button) {
    case SDL_CONTROLLER_BUTTON_A: return platform::padButton(PadButton::a, pressed);
    case SDL_CONTROLLER_BUTTON_B: return platform::padButton(PadButton::b, pressed);
    case SDL_CONTROLLER_BUTTON_BACK: return platform::padButton(PadButton::back, pressed);
    case SDL_CONTROLLER_BUTTON_START: return platform::padButton(PadButton::start, pressed);
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return platform::padButton(PadButton::up, pressed);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return platform::padButton(PadButton::down, pressed);
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return platform::padButton(PadButton::left, pressed);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return platform::padButton(PadButton::right, pressed);
    // Any other button, such as X, Y or the shoulders, is ignored.
    default: return;
  }
}

void controllerAxis(const SDL_ControllerAxisEvent& event) {
  if (event.axis == SDL_CONTROLLER_AXIS_LEFTX) stickX = event.value;
  else if (event.axis == SDL_CONTROLLER_AXIS_LEFTY) stickY = event.value;
  else return;
  platform::padStick(stickX, stickY);
}

}  // namespace sdl::detail

// The virtual controller the backend's tests plug in.
namespace sdl {

namespace {
SDL_Joystick* virtualController = nullptr;
int virtualIndex = -1;
}  // namespace

bool plugVirtualController() {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  // Sets one bit for each button number below SDL_CONTROLLER_BUTTON_MAX, so every button SDL
  // numbers is present.
  desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;  // buttons and axes as SDL numbers them
  desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
  desc.name = "Vellmor test controller";
  // A negative result means attaching failed and nothing was opened.
  virtualIndex = SDL_JoystickAttachVirtualEx(&desc);
  if (virtualIndex < 0) return false;
  virtualController = SDL_JoystickOpen(virtualIndex);
  return virtualController != nullptr;
}

void setVirtualButton(int button, bool pressed) {
  SDL_JoystickSetVirtualButton(virtualController, button, pressed ? 1 : 0);
}

void setVirtualStick(int x, int y) {
  SDL_JoystickSetVirtualAxis(virtualController, SDL_CONTROLLER_AXIS_LEFTX, Sint16(x));
  SDL_JoystickSetVirtualAxis(virtualController, SDL_CONTROLLER_AXIS_LEFTY, Sint16(y));
}

void unplugVirtualController() {
  // Both handles are reset, so calling this again after unplugging does nothing.
  if (virtualController) SDL_JoystickClose(virtualController);
  virtualController = nullptr;
  if (virtualIndex >= 0) SDL_JoystickDetachVirtual(virtualIndex);
  virtualIndex = -1;
}

}  // namespace sdl
