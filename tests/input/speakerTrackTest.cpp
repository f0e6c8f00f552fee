// The effects' tones through the speaker's track to the sound card: each
// tone as long as its ticks to the sample, none lost when the game's thread
// stalls and catches its ticks up in a burst.
#include <cstdint>
#include <random>
#include <vector>

#include "input/sound.h"
#include "input/soundFixture.h"
#include "platform/clock.h"
#include "platform/speakerTrack.h"
#include "world/worldSounds.h"

namespace {

constexpr int rate = 48000, block = 512, latency = 1024;
constexpr double cyclesPerSecond = platform::timerCyclesPerSecond;

struct Heard {
  uint16_t hertz;
  int64_t samples;
  bool endCameLate;  // the change that ended it was held up by the stall
};

class SpeakerTrackTest : public SoundFixture {
 protected:
  // The effect as the game plays it: the speaker's changes, stamped.
  static std::vector<headless::SpeakerChange> play(SoundEffect effect) {
    const size_t before = headless::speakerLog().size();
    headless::advanceTicks(3);
    startSound(effect);
    headless::advanceTicks(16);
    return {headless::speakerLog().begin() + long(before), headless::speakerLog().end()};
  }

  // The game's thread hands each change over a little after its tick (up to
  // 3 ms), or, during a stall, all at once when it ends; the audio thread
  // asks for a block whenever one is due. The runs of equal frequency heard.
  static std::vector<Heard> hear(const std::vector<headless::SpeakerChange>& changes, double stallAt, double stallFor,
                                 std::mt19937& dice) {
    std::vector<double> handedOver;
    for (const auto& c : changes) {
      double at = double(c.cycles) / cyclesPerSecond + std::uniform_real_distribution<double>(0, 0.003)(dice);
      if (at >= stallAt && at < stallAt + stallFor) at = stallAt + stallFor;
      handedOver.push_back(at);
    }
    platform::SpeakerTrack track(rate, latency);
    std::vector<uint16_t> heard;
    size_t next = 0;
    const double end = handedOver.back() + 1.0;
    for (int64_t j = 0; double(j * block) / rate < end; ++j) {
      while (next < changes.size() && handedOver[next] <= double(j * block) / rate) {
        track.change(changes[next].cycles, changes[next].hertz);
        ++next;
      }
      uint16_t buffer[block];
      track.render(buffer, block);
      heard.insert(heard.end(), buffer, buffer + block);
    }
    std::vector<Heard> runs;
    size_t change = 0;
    for (size_t i = 0; i < heard.size(); ++i) {
      if (i > 0 && heard[i] == heard[i - 1]) {
        ++runs.back().samples;
        continue;
      }
      if (heard[i] != 0 || i > 0) {
        while (change < changes.size() && changes[change].hertz != heard[i]) ++change;
        const bool late =
            change < changes.size() && handedOver[change] >= stallAt && handedOver[change] == stallAt + stallFor;
        if (!runs.empty()) runs.back().endCameLate = late;
        ++change;
      }
      runs.push_back({heard[i], 1, false});
    }
    return runs;
  }

  // Every tone in order, each exactly as long as its ticks (within a sample
  // of rounding), but one whose ending the stall held up: never shorter.
  static void expectEveryTone(const std::vector<headless::SpeakerChange>& changes, const std::vector<Heard>& runs,
                              const char* what) {
    std::vector<Heard> tones;
    for (const Heard& r : runs)
      if (r.hertz != 0) tones.push_back(r);
    std::vector<Heard> expected;
    for (size_t k = 0; k + 1 < changes.size(); ++k)
      if (changes[k].hertz != 0)
        expected.push_back({changes[k].hertz,
                            int64_t(double(changes[k + 1].cycles - changes[k].cycles) * rate / cyclesPerSecond + 0.5),
                            false});
    ASSERT_EQ(tones.size(), expected.size()) << what;
    for (size_t k = 0; k < tones.size(); ++k) {
      EXPECT_EQ(tones[k].hertz, expected[k].hertz) << what << ", tone " << k;
      if (tones[k].endCameLate) EXPECT_GE(tones[k].samples, expected[k].samples - 1) << what << ", tone " << k;
      else EXPECT_NEAR(double(tones[k].samples), double(expected[k].samples), 1.0) << what << ", tone " << k;
    }
  }
};

constexpr SoundEffect effects[] = {pickUpSound,      dropSound,         swapSound,     deathSound,  breathSound,
                                   dragonSlainSound, monsterSlainSound, teleportSound, victorySound};

TEST_F(SpeakerTrackTest, EveryToneLastsItsTicksToTheSample) {
  std::mt19937 dice(1);
  for (SoundEffect effect : effects) {
    const auto changes = play(effect);
    ASSERT_GE(changes.size(), 2u);
    expectEveryTone(changes, hear(changes, 1e9, 0, dice), "no stall");
  }
}

TEST_F(SpeakerTrackTest, AStalledGameLosesNoToneAndShortensNone) {
  std::mt19937 dice(2);
  for (SoundEffect effect : effects) {
    const auto changes = play(effect);
    const double first = double(changes.front().cycles) / cyclesPerSecond;
    const double last = double(changes.back().cycles) / cyclesPerSecond;
    for (int trial = 0; trial < 40; ++trial) {
      const double stallAt = std::uniform_real_distribution<double>(first - 0.1, last)(dice);
      expectEveryTone(changes, hear(changes, stallAt, 0.2, dice), "a stall of 200 ms");
    }
  }
}

}  // namespace
