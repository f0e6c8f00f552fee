#include "platform/sdl/sdlAudio.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/hostSettings.h"
#include "platform/sdl/sdlRun.h"
#include "platform/speakerTrack.h"
#include "platform/squareWave.h"

namespace sdl::detail {

namespace {

// What the audio thread plays: the speaker's changes, each at its own
// sample, as a square wave.
struct Voice {
  platform::SpeakerTrack track;
  platform::SquareWave wave;
};

// The audio thread plays `voice` until the device is closed, so the device
// is always closed first, on every way out: shutdown, a restart, or the
// program ending without either (the destructor).
struct Sound {
  SDL_AudioDeviceID device = 0;
  std::unique_ptr<Voice> voice;
  void close() {
    if (device) SDL_CloseAudioDevice(device);  // waits for a callback that runs
    device = 0;
    voice.reset();
  }
  ~Sound() { close(); }
};

Sound sound;

void fillAudio(void* userdata, Uint8* stream, int bytes) {
  Voice& voice = *static_cast<Voice*>(userdata);
  float* out = reinterpret_cast<float*>(stream);
  const int count = bytes / int(sizeof(float));
  uint16_t hertz[512];
  for (int done = 0; done < count; done += 512) {
    const int n = std::min(512, count - done);
    voice.track.render(hertz, n);
    voice.wave.render(out + done, n, hertz);
  }
}

// ALSA's library writes its own complaints about a missing sound card
// straight to the error output, line after line, while SDL tries its
// drivers; the game's one line says it all, so they are held back.
class QuietErrors {
 public:
  QuietErrors() : saved_(::dup(2)) {
    std::fflush(stderr);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere >= 0) {
      ::dup2(nowhere, 2);
      ::close(nowhere);
    }
  }
  ~QuietErrors() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    ::dup2(saved_, 2);
    ::close(saved_);
  }

 private:
  int saved_;
};

// The peak level of the wave at --volume 100.
constexpr float loudest = 0.36f;
constexpr int sampleRate = 48000;
constexpr int bufferSamples = 512;
// Two buffers: time for the game's thread to hand over a tick's change
// before the audio thread needs it.
constexpr int trackLatency = 2 * bufferSamples;

float peakLevel(int volume) { return loudest * float(volume) / 100.0f; }

void sayPlayingSilent() {
  std::fprintf(stderr, "vellmor: no sound device (%s); playing silent (--mute: no sound, no line)\n", SDL_GetError());
}

// The device that plays `voice`: one channel of floats, in small buffers
// (0: none).
SDL_AudioDeviceID openDevice(Voice& voice) {
  SDL_AudioSpec wanted{};
  wanted.freq = sampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = bufferSamples;
  wanted.callback = fillAudio;
  wanted.userdata = &voice;
  SDL_AudioSpec got{};
  return SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
}

}  // namespace

void openSound() {
  sound.close();
  if (runOptions().mute) return;
  const platform::HostSettings& settings = platform::hostSettings();
  auto quiet = std::make_unique<QuietErrors>();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    quiet.reset();
    sayPlayingSilent();
    return;
  }
  auto voice = std::unique_ptr<Voice>(
      new Voice{platform::SpeakerTrack(sampleRate, trackLatency),
                platform::SquareWave(sampleRate, peakLevel(settings.volume), !settings.rawSpeaker)});
  sound.device = openDevice(*voice);
  quiet.reset();
  if (sound.device == 0) {
    sayPlayingSilent();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  sound.voice = std::move(voice);
  SDL_PauseAudioDevice(sound.device, 0);
}

void closeSound() { sound.close(); }

void soundSettingsChanged() {
  if (!sound.voice) return;
  const platform::HostSettings& settings = platform::hostSettings();
  SDL_LockAudioDevice(sound.device);
  sound.voice->wave.setTone(peakLevel(settings.volume), !settings.rawSpeaker);
  SDL_UnlockAudioDevice(sound.device);
}

void speakerChanged(uint16_t hertz, uint64_t cycles) {
  if (sound.voice) sound.voice->track.change(cycles, hertz);
}

}  // namespace sdl::detail
