// The controller in the player's hand, as the keyboard the game knows: the
// d-pad and the left stick steer through the same scan codes as the cursor
// keys (Home, Page Up, End and Page Down for the slants), so the rules never
// know the difference. During play A drops (Space), B and Back ask to quit
// (Esc) and Start pauses (P); in the menus and dialogs, which read the
// keyboard queue instead of the game's handler, A is Enter and B is Esc.
#pragma once
#include <cstdint>

namespace platform {

enum class PadButton : uint8_t { a, b, back, start, up, down, left, right };

void padButton(PadButton button, bool pressed);
// The left stick, each axis -32768..32767 (left and up negative).
void padStick(int x, int y);
// A controller unplugged: every key it holds is let go.
void padReleaseAll();
// A fresh start: nothing held, nothing sent.
void resetPad();

// The stick's dead zone: nearer the middle than this steers nowhere.
constexpr int padDeadZone = 12000;

}  // namespace platform
