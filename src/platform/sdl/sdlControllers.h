// Game controllers: every one plugged in steers the hero and presses keys
// (platform/gamepad.h says which).
#pragma once
#include <SDL.h>

namespace sdl::detail {

// Forgets the controllers of an earlier run; with `wanted`, controllers
// plugged in now and later arrive as "added" events.
void startControllers(bool wanted);
void closeControllers();
// The player turned controllers on or off: off lets go of all they hold.
void enableControllers(bool wanted);

void controllerAdded(int deviceIndex);
void controllerRemoved(SDL_JoystickID id);
void controllerButton(const SDL_ControllerButtonEvent& event);
void controllerAxis(const SDL_ControllerAxisEvent& event);

}  // namespace sdl::detail
