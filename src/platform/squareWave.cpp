#include "platform/squareWave.h"

namespace platform {

namespace {

// Smooths the jump of a square wave over one sample each side (polyBLEP), so
// the edges do not fold back into the audible range as hiss.
float edgeCorrection(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

}  // namespace

SquareWave::SquareWave(int sampleRate, float volume)
    : sampleRate_(sampleRate), volume_(volume), gainStep_(1.0f / (0.002f * float(sampleRate))) {}

void SquareWave::render(float* out, int count) {
  const uint16_t hertz = target_.load(std::memory_order_relaxed);
  // A new pitch takes over at once; going silent keeps the last pitch while
  // the sound fades.
  if (hertz != 0) increment_ = float(hertz) / float(sampleRate_);
  const float wanted = hertz != 0 ? 1.0f : 0.0f;
  for (int i = 0; i < count; ++i) {
    if (gain_ < wanted) gain_ = gain_ + gainStep_ > wanted ? wanted : gain_ + gainStep_;
    if (gain_ > wanted) gain_ = gain_ - gainStep_ < wanted ? wanted : gain_ - gainStep_;
    if (gain_ == 0.0f || increment_ == 0.0f) {
      out[i] = 0.0f;
      continue;
    }
    float value = phase_ < 0.5f ? 1.0f : -1.0f;
    value += edgeCorrection(phase_, increment_);
    float shifted = phase_ + 0.5f;
    if (shifted >= 1.0f) shifted -= 1.0f;
    value -= edgeCorrection(shifted, increment_);
    out[i] = value * gain_ * volume_;
    phase_ += increment_;
    if (phase_ >= 1.0f) phase_ -= 1.0f;
  }
}

}  // namespace platform
