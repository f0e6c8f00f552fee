// The keyboard: PC scan codes (set 1, release = press + 128, the grey keys
// preceded by the 224 prefix byte) and the ordinary keyboard queue.
#pragma once
#include <cstdint>

namespace platform {

// While a handler is installed it receives every scan-code byte, in order, one
// at a time, and the ordinary queue receives nothing.
using KeyboardHandler = void (*)(uint8_t scanCode);
KeyboardHandler keyboardHandler();  // nullptr: the system's own
void setKeyboardHandler(KeyboardHandler handler);

// The ordinary queue. A key waiting; the next character, an extended key
// arriving as 0 and then its scan code. readKey waits (sleeping) when the
// queue is empty.
bool keyWaiting();
uint8_t readKey();
// What ends every wait for a key: a key, or the window closed (the waiting
// loop then looks at closeRequested).
bool keyOrCloseWaiting();

// Where the backends feed key events in. `layoutChar`, when not 0, is the
// character the host's keyboard layout puts on that key, unshifted (an
// ASCII letter in lower case, digit or punctuation): letter commands follow
// it, so a key arrives as the US key of its label where either is a letter.
// While the game's handler is installed, the player's key then goes through
// the play keys' map (the player's bindings) before it reaches the handler
// and any recording.
void feedKeyEvent(uint8_t scanCode, bool greyKey, bool released, char layoutChar = 0);
// A key as the game already knows it (a controller's, a script's, a
// recording's): no layout, no bindings.
void feedGameKey(uint8_t scanCode, bool greyKey, bool released);

// The play keys' map: for each scan code (0..127, grey or not) the key the
// game's handler receives in its place; 0 for none (the key does nothing in
// play). Identity until set; nullptr sets it back.
void setPlayKeyMap(const uint8_t map[128]);

// The lock keys' state as the host had it when the program started.
void setKeyboardLocks(bool capsLockOn, bool numLockOn);

// Forgets the queue, the shift and lock states, the installed handler and
// the play keys' map.
void resetKeyboard();

}  // namespace platform
