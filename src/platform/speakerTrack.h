// The speaker's changes on their way from the game to the sound card. Each
// is stamped with the interval timer's time the game made it at (the clock
// tick it belongs to) and sounds at its own sample, so a tone lasts exactly
// as many samples as its ticks, however late the game's thread hands it over
// or the audio thread asks for it. A change that comes after its sample has
// been played (the game's thread stalled, then caught its ticks up in a
// burst) sounds at once and everything after it that much later: no tone is
// skipped or cut short. The delay is given back in the next long silence.
#pragma once
#include <cstdint>
#include <deque>
#include <mutex>

namespace platform {

class SpeakerTrack {
 public:
  // `latency`: samples between the first change of a sound and its start,
  // room for the game's thread to hand over the next change in time.
  SpeakerTrack(int sampleRate, int latency);

  // The game's thread.
  void change(uint64_t cycles, uint16_t hertz);

  // The audio thread: the frequency of each of the next `count` samples
  // (0: silent).
  void render(uint16_t* hertz, int count);

  // Silence this long (in timer cycles) lets the track catch up on delay.
  static constexpr uint64_t longSilence = 1193182 / 2;

 private:
  struct Change {
    uint64_t cycles;
    uint16_t hertz;
  };
  struct Placed {
    int64_t sample;
    uint16_t hertz;
  };
  void place(const Change& c, int64_t blockStart);

  std::mutex lock_;
  std::deque<Change> arrived_;  // handed over, not yet placed
  // The audio thread's own:
  std::deque<Placed> placed_;
  int sampleRate_, latency_;
  bool anchored_ = false;
  uint64_t anchorCycles_ = 0;  // this time sounds at anchorSample_
  int64_t anchorSample_ = 0;
  int64_t position_ = 0;  // samples rendered so far
  uint16_t sounding_ = 0;
  uint64_t lastCycles_ = 0;  // the time of the last change placed
};

}  // namespace platform
