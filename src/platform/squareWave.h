// The speaker's sound: a square wave whose pitch changes at once without a
// break in its phase, faded in and out over a couple of milliseconds so that
// switching it on and off never clicks. Band-limited, so high notes stay clean.
// With the cone on, a gentle low-pass takes the edge off it, as the paper
// cone of a PC speaker did; pitch and timing stay as they are.
#pragma once
#include <atomic>
#include <cstdint>

namespace platform {

class SquareWave {
 public:
  // `volume`: the peak level, 0..1.
  SquareWave(int sampleRate, float volume, bool cone = false);
  // Any thread: the frequency to sound, 0 for silence.
  void setFrequency(uint16_t hertz) { target_.store(hertz, std::memory_order_relaxed); }
  // The player's volume and softening, changed between two of the audio
  // thread's buffers (the caller holds the device still).
  void setTone(float volume, bool cone) {
    volume_ = volume;
    cone_ = cone;
  }
  // The audio thread: the next `count` samples.
  void render(float* out, int count);
  // The same, at each sample's own frequency (0: silent).
  void render(float* out, int count, const uint16_t* hertz);

 private:
  std::atomic<uint16_t> target_{0};
  int sampleRate_;
  float volume_;
  float phase_ = 0;      // 0..1 through one period
  float increment_ = 0;  // phase per sample at the sounding pitch
  float gain_ = 0;       // 0..1, follows on/off smoothly
  float gainStep_;
  // The cone: a two-pole low-pass (Butterworth), its coefficients and the
  // last two inputs and outputs.
  bool cone_;
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
  float throughCone(float x);
};

// One sample of the square wave at `phase` (0..1), its edges smoothed over
// `increment` (the phase a sample moves): within -1..1 at any phase.
float bandLimitedSquare(float phase, float increment);

// Where the cone starts to roll the highs off.
constexpr float coneCutoffHertz = 5000.0f;

}  // namespace platform
