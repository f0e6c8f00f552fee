#include "platform/speakerTrack.h"

#include "platform/clock.h"

namespace platform {

SpeakerTrack::SpeakerTrack(int sampleRate, int latency) : sampleRate_(sampleRate), latency_(latency) {}

void SpeakerTrack::change(uint64_t cycles, uint16_t hertz) {
  const std::lock_guard<std::mutex> hold(lock_);
  arrived_.push_back({cycles, hertz});
}

// The first change, and the first after a long silence, starts `latency`
// samples into the block; the others keep their distance in time from it.
void SpeakerTrack::place(const Change& c, int64_t blockStart) {
  const bool restart = !anchored_ || (sounding_ == 0 && placed_.empty() && c.cycles >= lastCycles_ + longSilence);
  if (restart) {
    anchored_ = true;
    anchorCycles_ = c.cycles;
    anchorSample_ = blockStart + latency_;
  }
  const int64_t since = int64_t(c.cycles) - int64_t(anchorCycles_);
  int64_t sample = anchorSample_ + since * sampleRate_ / int64_t(timerCyclesPerSecond);
  const int64_t earliest = placed_.empty() ? blockStart : placed_.back().sample;
  if (sample < earliest) {  // too late for its sample: it and all after it move on
    anchorSample_ += earliest - sample;
    sample = earliest;
  }
  placed_.push_back({sample, c.hertz});
  lastCycles_ = c.cycles;
}

void SpeakerTrack::render(uint16_t* hertz, int count) {
  {
    const std::lock_guard<std::mutex> hold(lock_);
    for (const Change& c : arrived_) place(c, position_);
    arrived_.clear();
  }
  for (int i = 0; i < count; ++i) {
    const int64_t sample = position_ + i;
    while (!placed_.empty() && placed_.front().sample <= sample) {
      sounding_ = placed_.front().hertz;
      placed_.pop_front();
    }
    hertz[i] = sounding_;
  }
  position_ += count;
}

}  // namespace platform
