/*
 * Checks the sound effects on the headless clock. Each effect's tones reach the speaker one per
 * tick and are followed by silence. A new effect replaces the one playing, and switching the sound
 * off silences and drops it. The effects' tick handler passes each tick on to the handler that was
 * installed before it. Every test starts from SoundFixture's state, with sound on and nothing
 * playing, and reads the speaker through listen.
 */
#include <vector>

#include "input/sound.h"
#include "input/soundFixture.h"
#include "platform/clock.h"
#include "platform/speaker.h"
#include "world/worldSounds.h"

namespace {

class SoundTest : public SoundFixture {
 protected:
  // The speaker's frequency after each of the next `ticks` ticks.
  static std::vector<int> listen(int ticks) {
    std::vector<int> heard;
    // The first tick read is the one after the caller's last action, so right after startSound it
    // yields the effect's first tone.
    for (int i = 0; i < ticks; ++i) {
      headless::advanceTicks(1);
      heard.push_back(platform::speakerFrequency());
    }
    return heard;
  }
};

TEST_F(SoundTest, EveryEffectPlaysItsTonesOnePerTickThenFallsSilent) {
  const struct {
    SoundEffect effect;
    std::vector<int> tones;
  } effects[] = {
      {pickUpSound, {200, 400, 800, 1600}},
      {dropSound, {1600, 800, 400, 200}},
      {swapSound, {1600, 800, 400, 200, 400, 800, 1600}},
      {deathSound, {800, 600, 300, 200, 100, 100, 100}},
      {breathSound, {120, 80, 40}},
      {dragonSlainSound, {640, 320, 160, 80, 40, 40}},
      {monsterSlainSound, {200, 400, 200, 100, 200, 50, 50}},
      {teleportSound, {1000, 2000, 1000, 2000, 1000, 2000, 1000}},
      {victorySound, {100, 200, 400, 800, 200, 400, 800, 1600, 400, 800, 1600, 3200}},
  };
  for (const auto& e : effects) {
    startSound(e.effect);
    std::vector<int> expected = e.tones;
    // The extra 0 checks that the tick after the last tone silences the speaker. The effect and
    // its step must also be back at 0, so the next effect in the loop starts clean.
    expected.push_back(0);
    EXPECT_EQ(listen(int(expected.size())), expected) << "effect " << e.effect;
    EXPECT_EQ(currentEffect, 0);
    EXPECT_EQ(effectStep, 0);
  }
}

TEST_F(SoundTest, ANewEffectCutsOffTheOneThatPlays) {
  startSound(victorySound);
  listen(5);
  // Five ticks play victorySound's tones 100, 200, 400, 800, 200, so its next tone would be 400.
  // Hearing 200, monsterSlainSound's first, shows the new effect restarted the sequence at its own
  // first tone.
  startSound(monsterSlainSound);
  EXPECT_EQ(listen(1), std::vector<int>{200});
}

TEST_F(SoundTest, EffectsWithoutTonesSilenceTheNextTick) {
  for (int16_t e : {0, 10, 13, 15}) {  // silence, and numbers only the debug sound test starts
    startSound(deathSound);
    listen(2);
    startSound(e);
    EXPECT_EQ(listen(1), std::vector<int>{0}) << e;
    EXPECT_EQ(currentEffect, 0);
  }
}

TEST_F(SoundTest, SwitchingTheSoundOffSilencesAndDropsTheEffect) {
  startSound(teleportSound);
  listen(2);
  toggleSound();
  EXPECT_EQ(platform::speakerFrequency(), 0);
  EXPECT_EQ(soundEnabled, 0);
  EXPECT_EQ(currentEffect, 0);
  startSound(dragonSlainSound);  // not heard while the sound is off
  EXPECT_EQ(listen(3), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(effectStep, 0);
  toggleSound();
  EXPECT_EQ(listen(2), (std::vector<int>{640, 320})) << "from its first tone once the sound is back";
}

int chained = 0;
void countTicks() { ++chained; }

TEST_F(SoundTest, TheHandlerPassesEveryTickOnAndLeavesTheSpeakerSilent) {
  removeSoundTimer();
  chained = 0;
  platform::setTickHandler(countTicks);
  // countTicks is installed before the sound timer, so it becomes the handler the sound timer
  // chains to. The second install must not chain again: two ticks count 2, not 4.
  installSoundTimer();
  installSoundTimer();  // hooked once
  startSound(pickUpSound);
  listen(2);
  EXPECT_EQ(chained, 2);
  EXPECT_EQ(platform::speakerFrequency(), 400);
  removeSoundTimer();
  EXPECT_EQ(platform::speakerFrequency(), 0);
  // Removing the sound timer puts countTicks back as the handler, and it keeps receiving ticks (3
  // after one more).
  EXPECT_EQ(platform::tickHandler(), &countTicks);
  listen(1);
  EXPECT_EQ(chained, 3);
  // Cleared so that later tests do not run countTicks on their ticks.
  platform::setTickHandler(nullptr);
}

}  // namespace
