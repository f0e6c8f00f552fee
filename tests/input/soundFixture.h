// The sound effects on the headless clock: the effects' tick handler hooked
// in, sound on, nothing playing.
#pragma once
#include "input/sound.h"
#include "support/headlessTest.h"
#include "world/worldSounds.h"

class SoundFixture : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    soundEnabled = 1;
    timerInstalled = 0;
    startSound(silence);
    installSoundTimer();
  }
  void TearDown() override {
    removeSoundTimer();
    HeadlessTest::TearDown();
  }
};
