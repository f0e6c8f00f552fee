#include "input/sound.h"

#include "platform/clock.h"
#include "platform/speaker.h"

int16_t currentEffect = 0;
int16_t effectStep = 0;
uint8_t soundEnabled = 1;
uint8_t timerInstalled = 0;

namespace {

platform::TickHandler savedTickHandler = nullptr;

constexpr int16_t noEffect = 0;

// The tones of each effect in Hz, one a tick, 0-terminated.
constexpr uint16_t tones[10][13] = {
    {0},
    {200, 400, 800, 1600, 0},                                            // 1 something taken
    {1600, 800, 400, 200, 0},                                            // 2 something dropped
    {1600, 800, 400, 200, 400, 800, 1600, 0},                            // 3 one item for another
    {800, 600, 300, 200, 100, 100, 100, 0},                              // 4 the hero dies
    {120, 80, 40, 0},                                                    // 5 a dragon breathes fire
    {640, 320, 160, 80, 40, 40, 0},                                      // 6 a dragon is slain
    {200, 400, 200, 100, 200, 50, 50, 0},                                // 7 a monster is slain
    {1000, 2000, 1000, 2000, 1000, 2000, 1000, 0},                       // 8 a teleporter pad
    {100, 200, 400, 800, 200, 400, 800, 1600, 400, 800, 1600, 3200, 0},  // 9 victory
};

// The tone number `step` (1 first) of an effect, 0 if it has none.
uint16_t toneOf(int16_t effect, int16_t step) {
  if (effect < 1 || effect > 9 || step < 1 || step > 12) return 0;
  for (int i = 0; i < step; ++i)
    if (tones[effect][i] == 0) return 0;
  return tones[effect][step - 1];
}

}  // namespace

void startSound(int16_t effect) {
  currentEffect = effect;
  effectStep = 0;
}

void toggleSound() {
  if (soundEnabled) startSound(noEffect);
  platform::speakerOff();
  soundEnabled = !soundEnabled;
}

void installSoundTimer() {
  if (timerInstalled) return;
  savedTickHandler = platform::tickHandler();
  platform::setTickHandler(soundTick);
  timerInstalled = 1;
}

void removeSoundTimer() {
  if (!timerInstalled) return;
  platform::setTickHandler(savedTickHandler);
  timerInstalled = 0;
  platform::speakerOff();
}

void soundTick() {
  if (currentEffect >= 0 && soundEnabled) {
    ++effectStep;
    const uint16_t tone = toneOf(currentEffect, effectStep);
    if (tone != 0) {
      platform::speakerOn(tone);
    } else {
      platform::speakerOff();
      currentEffect = 0;
      effectStep = 0;
    }
    if (currentEffect == 0) effectStep = 0;
  }
  if (savedTickHandler) savedTickHandler();
}
