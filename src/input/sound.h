// The nine sound effects: runs of square-wave tones on the speaker, one tone
// per clock tick, played by a handler hooked onto the clock's tick.
#pragma once
#include <cstdint>

using SoundEffect = int16_t;

extern int16_t currentEffect;
extern int16_t effectStep;
extern uint8_t soundEnabled;
extern uint8_t timerInstalled;

void startSound(SoundEffect effect);
void toggleSound();
void installSoundTimer();
void removeSoundTimer();
void soundTick();
