// What the game's waiting loops share: the tick the last wait ended on, so a
// loop that follows another does not wait twice, and the flag that asks the
// loop in charge to stop (Esc or Q in play, a choice in the menu, a fade cut
// short).
#pragma once
#include <cstdint>

// The clock's low byte when the last tick wait ended.
extern uint16_t lastTick;
// 1: the player asked to leave the loop that runs.
extern uint8_t quitRequested;

uint16_t tickLowByte();

enum class TickWait : uint8_t { tickOnly, tickOrKey };

// Until the clock's low byte differs from lastTick (or, with tickOrKey, a key
// waits or the window is closed; the key stays in the queue); then lastTick
// is the low byte.
void waitForNextTick(TickWait wait = TickWait::tickOnly);
