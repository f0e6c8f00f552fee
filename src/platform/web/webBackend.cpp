#include "platform/web/webBackend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/pcKeys.h"
#include "platform/present.h"
#include "platform/scriptedClock.h"
#include "platform/speakerTrack.h"
#include "platform/squareWave.h"

namespace web {
namespace {

constexpr const char* canvasTarget = "#screen";

// ---- time ----------------------------------------------------------------

double startedMs = 0;
bool scripted = false;

uint64_t realNow() { return uint64_t((emscripten_get_now() - startedMs) * (platform::timerCyclesPerSecond / 1000.0)); }

// A scripted run keeps the game's time as scripts do (platform/scriptedClock.h),
// held back to real time, so it plays exactly as the same script does
// headless.
uint64_t now() { return scripted ? platform::scriptedNow() : realNow(); }

double millisecondsUntil(uint64_t cycles) {
  const uint64_t t = realNow();
  return cycles > t ? double(cycles - t) * 1000.0 / platform::timerCyclesPerSecond : 0.0;
}

// The page gets the thread back: its events, timers and audio run. The time
// between is the game's own work (its frame time, for the page to measure).
double lastYieldMs = 0;
double busyMs = 0;
void yieldToPage(double milliseconds) {
  busyMs += emscripten_get_now() - lastYieldMs;
  emscripten_sleep(unsigned(std::ceil(std::max(0.0, milliseconds))));
  lastYieldMs = emscripten_get_now();
}

// ---- input: the page's handlers queue it, the game's polls deliver it ------

struct InputEvent {
  bool key;
  uint8_t scanCode;
  bool grey, released;
  char letter;
  int x, y;
  uint16_t buttons;
};
std::deque<InputEvent> arrived;

EM_BOOL keyChanged(int type, const EmscriptenKeyboardEvent* event, void*) {
  const platform::PcKey key = platform::pcKeyForCode(event->code);
  // F12 stays the browser's (its developer tools); so do keys the PC had not.
  if (key.scanCode == 0 || (key.scanCode == 88 && !key.grey)) return EM_FALSE;
  const unsigned char typed = static_cast<unsigned char>(event->key[0]);
  const char letter = event->key[1] == 0 && std::isalpha(typed) ? char(std::tolower(typed)) : 0;
  arrived.push_back(InputEvent{true, key.scanCode, key.grey, type == EMSCRIPTEN_EVENT_KEYUP, letter, 0, 0, 0});
  return EM_TRUE;  // the page neither scrolls nor goes back
}

EM_BOOL mouseChanged(int, const EmscriptenMouseEvent* event, void*) {
  double width = 0, height = 0;
  emscripten_get_element_css_size(canvasTarget, &width, &height);
  if (width < 1 || height < 1) return EM_FALSE;
  // The canvas shows the whole 4:3 picture: it is the view.
  const platform::ViewRect view{0, 0, int(width), int(height)};
  int x = 0, y = 0;
  platform::pictureAt(view, int(event->targetX), int(event->targetY), x, y);
  arrived.push_back(InputEvent{false, 0, false, false, 0, x, y, uint16_t(event->buttons & 7)});
  return EM_TRUE;
}

void deliverArrived() {
  while (!arrived.empty()) {
    const InputEvent event = arrived.front();
    arrived.pop_front();
    if (scripted) continue;  // the script is the only player
    if (event.key) platform::feedKeyEvent(event.scanCode, event.grey, event.released, event.letter);
    else platform::feedMouse(event.x, event.y, event.buttons);
  }
}

// ---- the picture ---------------------------------------------------------

struct Screen {
  bool open = false;
  uint64_t lastPresent = 0;
  platform::ShownPicture shown;
  int width = 0, height = 0;  // the canvas's pixels
  platform::PictureScaler scaler{platform::PictureScaler::Order::rgbaBytes};
  std::vector<uint32_t> pixels;
};
Screen screen;
constexpr uint64_t refresh = platform::timerCyclesPerSecond / 60;

// The picture, scaled to the canvas's own pixels (the page sizes it to its
// place on the screen), the same sharp way as in a desktop window.
void present() {
  int width = 0, height = 0;
  emscripten_get_canvas_element_size(canvasTarget, &width, &height);
  if (width < 1 || height < 1) return;
  if (width != screen.width || height != screen.height) screen.shown.stale = true;  // the page resized it
  if (!screen.shown.update()) return;
  screen.width = width;
  screen.height = height;
  screen.pixels.resize(size_t(width) * size_t(height));
  screen.scaler.scale(screen.shown.picture, screen.shown.palette, screen.pixels.data(), width, height);
  EM_ASM(
      {
        const canvas = document.querySelector(UTF8ToString($0));
        const bytes = new Uint8ClampedArray(HEAPU8.buffer, $1, $2 * $3 * 4);
        canvas.getContext('2d').putImageData(new ImageData(bytes, $2, $3), 0, 0);
      },
      canvasTarget, screen.pixels.data(), width, height);
}

void presentIfDue() {
  if (!screen.open) return;
  const uint64_t t = now();
  if (t / refresh == screen.lastPresent / refresh && !screen.shown.stale) return;
  screen.lastPresent = t;
  present();
}

bool openDisplay() {
  screen.open = true;
  screen.shown.stale = true;
  EM_ASM({
    if (Module.vellmorShown) Module.vellmorShown();
  });
  return true;
}

void closeDisplay() { screen.open = false; }

uint64_t refreshCycles() { return scripted ? platform::timerCyclesPerSecond / 70 : refresh; }

// ---- the game's waits ----------------------------------------------------

void pollEvents() {
  if (scripted) platform::scriptedPoll();
  // A loop that polls without waiting still lets the page breathe.
  if (emscripten_get_now() - lastYieldMs > 50) yieldToPage(0);
  deliverArrived();
  presentIfDue();
}

void scriptedSleepUntil(uint64_t cycles) {
  if (cycles <= platform::scriptedNow()) return;
  yieldToPage(millisecondsUntil(cycles));
  platform::scriptedWait(cycles);
  presentIfDue();
}

// Sleeps until the time, the page running meanwhile; ticks fall due on time
// and the picture is shown at each refresh on the way.
void sleepUntil(uint64_t cycles, bool wakeOnInput) {
  if (scripted) return scriptedSleepUntil(cycles);
  for (;;) {
    const uint64_t t = now();
    if (t >= cycles) return;
    const uint64_t nextRefresh = (screen.lastPresent / refresh + 1) * refresh;
    const uint64_t nextTick = (t / platform::timerCyclesPerTick + 1) * platform::timerCyclesPerTick;
    const uint64_t until = std::min({cycles, screen.open ? nextRefresh : cycles, nextTick});
    yieldToPage(millisecondsUntil(until));
    if (!arrived.empty()) {
      if (wakeOnInput) return;  // let the game look at it
      platform::pump();
      continue;
    }
    if (now() >= nextTick) platform::pump();
    presentIfDue();
  }
}

// ---- sound: the page's audio asks for samples, the speaker's track says
// which tone each one has ----------------------------------------------------

constexpr float loudest = 0.36f;
struct Voice {
  platform::SpeakerTrack track;
  platform::SquareWave wave;
  std::vector<float> samples;
};
std::unique_ptr<Voice> voice;

void speakerChanged(uint16_t hertz, uint64_t cycles) {
  if (voice) voice->track.change(cycles, hertz);
}

// The page's files: the saved game goes to the browser's storage at once
// (Module.vellmorSavesKept counts the copies the browser has confirmed).
void keepSaves() {
  EM_ASM({
    FS.syncfs(
        false, function(error) {
          if (error) console.error('vellmor: the browser did not keep the saved game', error);
          else Module.vellmorSavesKept = (Module.vellmorSavesKept || 0) + 1;
        });
  });
}

void shutdown() {
  screen.open = false;
  EM_ASM({
    if (Module.vellmorEnded) Module.vellmorEnded();
  });
}

const platform::Backend backend{"web",      openDisplay,   closeDisplay,   now,     pollEvents,
                                sleepUntil, refreshCycles, speakerChanged, shutdown};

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

// The saved games the browser kept, back into the save folder before the
// game looks for one.
void loadKeptSaves() {
  EM_ASM(
      {
        const folder = UTF8ToString($0);
        try {
          FS.mkdir(folder);
        } catch (e) {}
        FS.mount(IDBFS, {}, folder);
        Module.vellmorSavesLoaded = 0;
        FS.syncfs(
            true, function(error) {
              if (error) console.error("vellmor: the saved games kept by the browser could not be read", error);
              Module.vellmorSavesLoaded = 1;
            });
      },
      saveFolder);
  while (!EM_ASM_INT({ return Module.vellmorSavesLoaded; })) emscripten_sleep(10);
}

}  // namespace

void start(bool scriptedRun) {
  startedMs = emscripten_get_now();
  lastYieldMs = startedMs;
  scripted = scriptedRun;
  platform::resetScriptedClock();
  platform::useBackend(backend);
  loadKeptSaves();
  platform::setFilesChangedHook(keepSaves);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, keyChanged);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, keyChanged);
  emscripten_set_mousemove_callback(canvasTarget, nullptr, EM_TRUE, mouseChanged);
  emscripten_set_mousedown_callback(canvasTarget, nullptr, EM_TRUE, mouseChanged);
  emscripten_set_mouseup_callback(canvasTarget, nullptr, EM_TRUE, mouseChanged);
  startSoundOnFirstTouch();
}

}  // namespace web

// Called by the page's audio: the buffer the samples go to, then each time
// it wants `count` more.
extern "C" EMSCRIPTEN_KEEPALIVE float* vellmorSoundStarted(int sampleRate, int bufferSamples) {
  web::voice.reset(new web::Voice{platform::SpeakerTrack(sampleRate, 2 * bufferSamples),
                                  platform::SquareWave(sampleRate, web::loudest, true),
                                  std::vector<float>(size_t(bufferSamples))});
  return web::voice->samples.data();
}

// For the page's measurements: the game's own working time so far, and the
// ticks its clock has counted (read without delivering any).
extern "C" EMSCRIPTEN_KEEPALIVE double vellmorBusyMilliseconds() { return web::busyMs; }
extern "C" EMSCRIPTEN_KEEPALIVE unsigned vellmorTicks() { return unsigned(web::now() / platform::timerCyclesPerTick); }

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
