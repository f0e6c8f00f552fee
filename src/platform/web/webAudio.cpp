// The speaker through Web Audio: the page's audio asks for samples, and the
// speaker's track says which tone each one has.
#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/speakerTrack.h"
#include "platform/squareWave.h"
#include "platform/web/webParts.h"

namespace web {
namespace {

constexpr float loudest = 0.36f;
struct Voice {
  platform::SpeakerTrack track;
  platform::SquareWave wave;
  std::vector<float> samples;
};
std::unique_ptr<Voice> voice;
// The player's volume and softening: kept from one run to the next (a
// recording watched plays at the player's volume).
float level = loudest / 2;
bool cone = true;

}  // namespace

void setSound(int volume, bool rawSpeaker) {
  level = loudest * float(std::clamp(volume, 0, 100)) / 100.0f;
  cone = !rawSpeaker;
  // The audio's callback runs on the page's thread, never during this.
  if (voice) voice->wave.setTone(level, cone);
}

void speakerChanged(uint16_t hertz, uint64_t cycles) {
  if (voice) voice->track.change(cycles, hertz);
}

// Browsers start sound only for a page the player has touched: the first
// key or click opens it.
void startSoundOnFirstTouch() {
  EM_ASM({
    const begin = function() {
      if (Module.vellmorAudio) return;
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      const context = new Context();
      const size = 2048;
      const node = context.createScriptProcessor(size, 0, 1);
      const at = Module._vellmorSoundStarted(context.sampleRate, size) >> 2;
      Module.vellmorLoudest = 0;  // the loudest sample played, for the page's tests
      node.onaudioprocess = function(event) {
        const out = event.outputBuffer.getChannelData(0);
        Module._vellmorSoundNeeded(out.length);
        out.set(HEAPF32.subarray(at, at + out.length));
        for (let i = 0; i < out.length; i += 8)
          Module.vellmorLoudest = Math.max(Module.vellmorLoudest, Math.abs(out[i]));
      };
      node.connect(context.destination);
      context.resume();
      Module.vellmorAudio = context;
    };
    window.addEventListener('keydown', begin);
    window.addEventListener('pointerdown', begin);
  });
}

}  // namespace web

// Called by the page's audio: the buffer the samples go to, then each time
// it wants `count` more.
extern "C" EMSCRIPTEN_KEEPALIVE float* vellmorSoundStarted(int sampleRate, int bufferSamples) {
  web::voice.reset(new web::Voice{platform::SpeakerTrack(sampleRate, 2 * bufferSamples),
                                  platform::SquareWave(sampleRate, web::level, web::cone),
                                  std::vector<float>(size_t(bufferSamples))});
  return web::voice->samples.data();
}

extern "C" EMSCRIPTEN_KEEPALIVE void vellmorSoundNeeded(int count) {
  if (!web::voice) return;
  count = std::min(count, int(web::voice->samples.size()));
  uint16_t hertz[512];
  for (int done = 0; done < count; done += 512) {
    const int n = std::min(512, count - done);
    web::voice->track.render(hertz, n);
    web::voice->wave.render(web::voice->samples.data() + done, n, hertz);
  }
}
