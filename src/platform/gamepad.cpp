#include "platform/gamepad.h"

#include <cmath>
#include <initializer_list>

#include "platform/keyboard.h"

namespace platform {

namespace {

// The grey keys by step (dx + 1, dy + 1): Home, Up, Page Up, Left, -, Right,
// End, Down, Page Down.
constexpr uint8_t directionKeys[3][3] = {{71, 75, 79}, {72, 0, 80}, {73, 77, 81}};

struct Pad {
  bool up = false, down = false, left = false, right = false;
  int stickX = 0, stickY = 0;  // -1, 0 or 1: the stick's direction
  uint8_t steering = 0;        // the direction key held down, 0 none
  uint8_t buttonKeys[4] = {};  // the key each face button pressed, to let go of
};
Pad pad;

// The stick's eight directions: each a sector of 45 degrees round its axis.
void stickDirection(int x, int y, int& dx, int& dy) {
  dx = dy = 0;
  if (std::hypot(double(x), double(y)) < padDeadZone) return;
  const double angle = std::atan2(double(y), double(x));  // 0 right, pi/2 down
  const int sector = int(std::lround(angle / (3.14159265358979 / 4))) & 7;
  constexpr int steps[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
  dx = steps[sector][0];
  dy = steps[sector][1];
}

// The d-pad when any of it is held, otherwise the stick. The new key goes
// down before the old one comes up, so the hero turns without stopping.
void steer() {
  int dx = (pad.right ? 1 : 0) - (pad.left ? 1 : 0), dy = (pad.down ? 1 : 0) - (pad.up ? 1 : 0);
  if (!pad.up && !pad.down && !pad.left && !pad.right) {
    dx = pad.stickX;
    dy = pad.stickY;
  }
  const uint8_t key = directionKeys[dx + 1][dy + 1];
  if (key == pad.steering) return;
  const uint8_t old = pad.steering;
  pad.steering = key;
  if (key) feedGameKey(key, true, false);
  if (old) feedGameKey(old, true, true);
}

// The game's handler is installed only during play.
uint8_t keyForButton(PadButton button) {
  const bool playing = keyboardHandler() != nullptr;
  switch (button) {
    case PadButton::a: return playing ? 57 : 28;  // Space : Enter
    case PadButton::b:
    case PadButton::back: return 1;                  // Esc
    case PadButton::start: return playing ? 25 : 0;  // P
    default: return 0;
  }
}

}  // namespace

void padButton(PadButton button, bool pressed) {
  switch (button) {
    case PadButton::up: pad.up = pressed; return steer();
    case PadButton::down: pad.down = pressed; return steer();
    case PadButton::left: pad.left = pressed; return steer();
    case PadButton::right: pad.right = pressed; return steer();
    default: break;
  }
  uint8_t& held = pad.buttonKeys[int(button)];
  if (pressed && !held) {
    held = keyForButton(button);
    if (held) feedGameKey(held, false, false);
  } else if (!pressed && held) {
    feedGameKey(held, false, true);
    held = 0;
  }
}

void padStick(int x, int y) {
  stickDirection(x, y, pad.stickX, pad.stickY);
  steer();
}

void resetPad() { pad = Pad{}; }

void padReleaseAll() {
  for (PadButton b : {PadButton::a, PadButton::b, PadButton::back, PadButton::start}) padButton(b, false);
  const uint8_t steering = pad.steering;
  pad = Pad{};
  if (steering) feedGameKey(steering, true, true);
}

}  // namespace platform
