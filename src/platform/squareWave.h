// The speaker's sound: a square wave whose pitch changes at once without a
// break in its phase, faded in and out over a couple of milliseconds so that
// switching it on and off never clicks. Band-limited, so high notes stay clean.
#pragma once
#include <atomic>
#include <cstdint>

namespace platform {

class SquareWave {
 public:
  SquareWave(int sampleRate, float volume);
  // Any thread: the frequency to sound, 0 for silence.
  void setFrequency(uint16_t hertz) { target_.store(hertz, std::memory_order_relaxed); }
  // The audio thread: the next `count` samples.
  void render(float* out, int count);

 private:
  std::atomic<uint16_t> target_{0};
  int sampleRate_;
  float volume_;
  float phase_ = 0;      // 0..1 through one period
  float increment_ = 0;  // phase per sample at the sounding pitch
  float gain_ = 0;       // 0..1, follows on/off smoothly
  float gainStep_;
};

}  // namespace platform
