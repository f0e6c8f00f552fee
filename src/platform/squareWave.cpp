#include "platform/squareWave.h"

#include <cmath>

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

float bandLimitedSquare(float phase, float increment) {
  float value = phase < 0.5f ? 1.0f : -1.0f;
  value += edgeCorrection(phase, increment);
  // The falling edge at 0.5 is the rising one's, half a period on. A phase a
  // hair under 0.5 would round to 1.0 when moved, and be taken for one just
  // past the wrap: the correction's sign would flip and the sample double.
  float shifted = phase < 0.5f ? phase + 0.5f : phase - 0.5f;
  if (shifted >= 1.0f) shifted = std::nextafter(1.0f, 0.0f);
  return value - edgeCorrection(shifted, increment);
}

SquareWave::SquareWave(int sampleRate, float volume, bool cone)
    : sampleRate_(sampleRate), volume_(volume), gainStep_(1.0f / (0.002f * float(sampleRate))), cone_(cone) {
  // The low-pass of the audio cookbook (R. Bristow-Johnson), Q = 1/sqrt(2).
  const double w = 2.0 * 3.14159265358979 * coneCutoffHertz / sampleRate;
  const double alpha = std::sin(w) / (2.0 * std::sqrt(0.5)), cosw = std::cos(w), a0 = 1.0 + alpha;
  b0_ = float((1.0 - cosw) / 2.0 / a0);
  b1_ = float((1.0 - cosw) / a0);
  b2_ = b0_;
  a1_ = float(-2.0 * cosw / a0);
  a2_ = float((1.0 - alpha) / a0);
}

float SquareWave::throughCone(float x) {
  if (!cone_) return x;
  const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return y;
}

void SquareWave::render(float* out, int count) {
  uint16_t hertz[512];
  const uint16_t target = target_.load(std::memory_order_relaxed);
  for (int done = 0; done < count; done += 512) {
    const int n = count - done < 512 ? count - done : 512;
    for (int i = 0; i < n; ++i) hertz[i] = target;
    render(out + done, n, hertz);
  }
}

// A new pitch takes over at once; going silent keeps the last pitch while
// the sound fades.
void SquareWave::render(float* out, int count, const uint16_t* hertz) {
  for (int i = 0; i < count; ++i) {
    if (hertz[i] != 0) increment_ = float(hertz[i]) / float(sampleRate_);
    const float wanted = hertz[i] != 0 ? 1.0f : 0.0f;
    if (gain_ < wanted) gain_ = gain_ + gainStep_ > wanted ? wanted : gain_ + gainStep_;
    if (gain_ > wanted) gain_ = gain_ - gainStep_ < wanted ? wanted : gain_ - gainStep_;
    if (gain_ == 0.0f || increment_ == 0.0f) {
      out[i] = 0.0f;
      continue;
    }
    out[i] = throughCone(bandLimitedSquare(phase_, increment_)) * gain_ * volume_;
    phase_ += increment_;
    if (phase_ >= 1.0f) phase_ -= 1.0f;
  }
}

}  // namespace platform
