// The nine sound effects: runs of square-wave tones on the speaker, one tone
// per clock tick, played by a handler hooked onto the clock's tick.
#pragma once
#include <cstdint>

extern int16_t currentEffect;
extern int16_t effectStep;
extern uint8_t soundEnabled;
extern uint8_t timerInstalled;

// Effect 1..9, 0 (or any other number) for silence; the world names them.
void startSound(int16_t effect);
void toggleSound();
void installSoundTimer();
void removeSoundTimer();
void soundTick();
