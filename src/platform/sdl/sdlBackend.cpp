#include "platform/sdl/sdlBackend.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/gamepad.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/present.h"
#include "platform/scriptedClock.h"
#include "platform/sdl/keymap.h"
#include "platform/speakerTrack.h"
#include "platform/squareWave.h"

namespace sdl {

namespace {

using Clock = std::chrono::steady_clock;

struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;  // none: the picture goes straight into the window's surface
  SDL_Texture* texture = nullptr;
  int textureWidth = 0, textureHeight = 0;
  platform::ViewRect view{0, 0, 1, 1};
  platform::PictureScaler scaler;
  platform::ShownPicture shown;
  uint64_t lastPresent = 0;
  uint64_t refresh = platform::timerCyclesPerSecond / 60;
  bool enterSwallowed = false;  // Alt+Enter's release
  Uint32 heldButtons = 0;
  SDL_Rect windowed{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480};  // where full screen came from
};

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

Options options;
Clock::time_point started;
std::unique_ptr<Window> display;
Sound sound;

uint64_t realNow() {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - started).count();
  return uint64_t(static_cast<unsigned __int128>(ns) * platform::timerCyclesPerSecond / 1000000000u);
}

// A replay keeps the game's time as scripts do (platform/scriptedClock.h), so
// it runs exactly as it did when recorded, however busy the machine; the
// window shows it held back to real time. A recording keeps that time too,
// jumping on (and saying so in the recording) where the machine fell behind.
bool scriptedTime() { return options.replay || options.recording; }

uint64_t now() { return scriptedTime() ? platform::scriptedNow() : realNow(); }

Clock::time_point timeOf(uint64_t cycles) {
  const auto ns = int64_t(static_cast<unsigned __int128>(cycles) * 1000000000u / platform::timerCyclesPerSecond);
  return started + std::chrono::nanoseconds(ns);
}

// ---- the picture ---------------------------------------------------------

// The window's surface when the picture is drawn into it, if it holds
// 32-bit 0x00RRGGBB pixels as the scaler makes them.
SDL_Surface* pictureSurface(SDL_Window* window) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return nullptr;
  const Uint32 format = surface->format->format;
  return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888 ? surface : nullptr;
}

// The window's size in pixels (on a high-density screen, not its points).
void outputSize(int& width, int& height) {
  width = height = 0;
  if (display->renderer) {
    SDL_GetRendererOutputSize(display->renderer, &width, &height);
  } else if (const SDL_Surface* surface = pictureSurface(display->window)) {
    width = surface->w;
    height = surface->h;
  }
}

void layOut() {
  int w = 0, h = 0;
  outputSize(w, h);
  display->view = platform::fitView(w, h);
  if (!display->renderer) {
    display->shown.stale = true;
    return;
  }
  if (display->view.width != display->textureWidth || display->view.height != display->textureHeight) {
    if (display->texture) SDL_DestroyTexture(display->texture);
    display->texture = SDL_CreateTexture(display->renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                         display->view.width, display->view.height);
    display->textureWidth = display->view.width;
    display->textureHeight = display->view.height;
  }
  display->shown.stale = true;
}

// The black bars round the view in a window of width x height.
std::array<SDL_Rect, 4> barsRound(const platform::ViewRect& view, int width, int height) {
  return {SDL_Rect{0, 0, width, view.y}, SDL_Rect{0, view.y + view.height, width, height - view.y - view.height},
          SDL_Rect{0, view.y, view.x, view.height},
          SDL_Rect{view.x + view.width, view.y, width - view.x - view.width, view.height}};
}

// The scaled picture, in its texture, into the view; black bars round it.
// Only the bars are filled: clearing the whole window first would paint
// every pixel twice, which the software renderer pays for in full.
void drawView(SDL_Renderer* renderer, SDL_Texture* texture, const platform::ViewRect& view) {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  for (const SDL_Rect& bar : barsRound(view, width, height))
    if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer, &bar);
  const SDL_Rect target{view.x, view.y, view.width, view.height};
  SDL_RenderCopy(renderer, texture, nullptr, &target);
}

// What one present costs the CPU: palette and scaling straight into the
// texture's memory, its upload, the drawing.
void showPicture(SDL_Renderer* renderer, SDL_Texture* texture, platform::PictureScaler& scaler,
                 const platform::ViewRect& view, const uint8_t* picture, const uint8_t* palette) {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return;
  scaler.scale(picture, palette, static_cast<uint32_t*>(pixels), view.width, view.height,
               pitch / int(sizeof(uint32_t)));
  SDL_UnlockTexture(texture);
  drawView(renderer, texture, view);
  SDL_RenderPresent(renderer);
}

// Without a renderer: the picture scaled straight into the window's own
// pixels, which the display then takes as they are (X11's shared memory):
// one pass over the window and no copy.
void showInSurface(SDL_Surface* surface, platform::PictureScaler& scaler, const platform::ViewRect& view,
                   const uint8_t* picture, const uint8_t* palette) {
  if (view.x < 0 || view.y < 0 || view.x + view.width > surface->w || view.y + view.height > surface->h) return;
  for (const SDL_Rect& bar : barsRound(view, surface->w, surface->h))
    if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, 0);
  if (SDL_LockSurface(surface) != 0) return;
  auto* origin = static_cast<uint8_t*>(surface->pixels) + size_t(view.y) * size_t(surface->pitch) +
                 size_t(view.x) * sizeof(uint32_t);
  scaler.scale(picture, palette, reinterpret_cast<uint32_t*>(origin), view.width, view.height,
               surface->pitch / int(sizeof(uint32_t)));
  SDL_UnlockSurface(surface);
}

void present() {
  Window& d = *display;
  if (!d.shown.update()) return;
  const uint8_t* picture = d.shown.picture;
  const uint8_t* palette = d.shown.palette;
  if (!d.renderer) {
    SDL_Surface* surface = pictureSurface(d.window);
    if (!surface) return;
    showInSurface(surface, d.scaler, d.view, picture, palette);
    SDL_UpdateWindowSurface(d.window);
    return;
  }
  if (!d.texture) return;
  showPicture(d.renderer, d.texture, d.scaler, d.view, picture, palette);
}

void presentIfDue() {
  if (!display) return;
  const uint64_t t = now();
  // At most one picture in each refresh period, counted from the start, so
  // a wait for the retrace always ends with the picture shown.
  if (t / display->refresh == display->lastPresent / display->refresh && !display->shown.stale) return;
  display->lastPresent = t;
  present();
}

// SDL falls back on drivers that show nothing; only someone who asks for one
// by name (tests, recordings) gets it, anyone else is told there is no display.
bool invisibleDriverUnasked() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  const bool invisible = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
  return invisible && !(asked && SDL_strcasecmp(asked, driver) == 0);
}

// Whether the renderer is OpenGL drawn by the CPU (Mesa's llvmpipe and the
// like: a virtual display, a machine without a graphics driver). There it
// costs about seven times what scaling the picture into the window's shared
// memory does, so the picture goes there instead.
bool openGlOnTheCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || SDL_strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned glRenderer = 0x1F01;
  const char* name = getString ? reinterpret_cast<const char*>(getString(glRenderer)) : nullptr;
  if (!name) return false;
  for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
    if (SDL_strstr(name, software)) return true;
  return false;
}

// What the player's machine draws best with: SDL's renderer of choice (or
// the SDL_RENDER_DRIVER the player names), unless that is OpenGL on the
// CPU; then the window's own surface (false if none suits either).
bool chooseDrawing(Window& d) {
  // SDL would otherwise give its software renderer an OpenGL texture in
  // place of the window's own pixels (a player's SDL_FRAMEBUFFER_ACCELERATION
  // still wins).
  const char* asked = SDL_getenv("SDL_RENDER_DRIVER");
  if (asked && SDL_strcasecmp(asked, "software") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_ACCELERATED);
  if (d.renderer && (asked || !openGlOnTheCpu(d.renderer))) return true;
  if (d.renderer) SDL_DestroyRenderer(d.renderer);
  d.renderer = nullptr;
  // The window's own pixels, not one more OpenGL texture standing in for them.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (pictureSurface(d.window)) return true;
  d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
  return d.renderer != nullptr;
}

bool openDisplay() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "vellmor: no display: %s\n", SDL_GetError());
    return false;
  }
  if (invisibleDriverUnasked()) {
    std::fprintf(stderr, "vellmor: no display (is DISPLAY or WAYLAND_DISPLAY set?)\n");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  auto d = std::make_unique<Window>();
  d->windowed =
      SDL_Rect{int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED), 320 * options.scale, 240 * options.scale};
  // Full screen starts as a window already covering the screen: with no
  // window manager to honour the full-screen request, it still does.
  SDL_Rect at = d->windowed;
  if (options.fullscreen) SDL_GetDisplayBounds(0, &at);
  const Uint32 flags =
      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  d->window = SDL_CreateWindow("Vellmor", at.x, at.y, at.w, at.h, flags);
  if (!d->window || !chooseDrawing(*d)) {
    std::fprintf(stderr, "vellmor: cannot open a window: %s\n", SDL_GetError());
    if (d->window) SDL_DestroyWindow(d->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(d->window), &mode) == 0 && mode.refresh_rate > 0)
    d->refresh = platform::timerCyclesPerSecond / uint64_t(mode.refresh_rate);
  SDL_ShowCursor(SDL_DISABLE);  // the game draws its own pointer
  display = std::move(d);
  layOut();
  return true;
}

void closeDisplay() {
  if (!display) return;
  if (display->texture) SDL_DestroyTexture(display->texture);
  if (display->renderer) SDL_DestroyRenderer(display->renderer);
  SDL_DestroyWindow(display->window);
  display.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

uint64_t refreshCycles() { return display && !scriptedTime() ? display->refresh : platform::timerCyclesPerSecond / 70; }

// ---- input ---------------------------------------------------------------

// Full screen is asked of the window manager; the window is also moved and
// sized to cover the screen first, so that without a window manager (which
// would ignore the request) the picture is laid out for the window it is in.
void toggleFullscreen() {
  SDL_Window* window = display->window;
  const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (full) {
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowSize(window, display->windowed.w, display->windowed.h);
    SDL_SetWindowPosition(window, display->windowed.x, display->windowed.y);
  } else {
    SDL_GetWindowPosition(window, &display->windowed.x, &display->windowed.y);
    SDL_GetWindowSize(window, &display->windowed.w, &display->windowed.h);
    SDL_Rect bounds{0, 0, 0, 0};
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) == 0) {
      SDL_SetWindowPosition(window, bounds.x, bounds.y);
      SDL_SetWindowSize(window, bounds.w, bounds.h);
    }
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  layOut();
}

void keyEvent(const SDL_KeyboardEvent& event) {
  const bool pressed = event.type == SDL_KEYDOWN;
  if (event.keysym.scancode == SDL_SCANCODE_RETURN) {
    if (pressed && (event.keysym.mod & KMOD_ALT)) {
      if (!event.repeat) toggleFullscreen();
      display->enterSwallowed = true;
      return;
    }
    if (!pressed && display->enterSwallowed) {
      display->enterSwallowed = false;
      return;
    }
  }
  const PcKey key = pcKeyFor(event.keysym.scancode);
  if (key.scanCode == 0) return;
  const SDL_Keycode symbol = SDL_GetKeyFromScancode(event.keysym.scancode);
  const char letter = symbol >= 'a' && symbol <= 'z' ? char(symbol) : 0;
  platform::feedKeyEvent(key.scanCode, key.grey, !pressed, letter);
}

// SDL's button masks as the mouse driver's button word.
uint16_t buttonWord(Uint32 held) {
  return uint16_t((held & SDL_BUTTON_LMASK ? 1 : 0) | (held & SDL_BUTTON_RMASK ? 2 : 0) |
                  (held & SDL_BUTTON_MMASK ? 4 : 0));
}

void mouseMoved(int windowX, int windowY, Uint32 held) {
  // Events come in window points, the view is laid out in the renderer's
  // pixels; on a high-density screen the two differ.
  int pointsWide = 1, pointsHigh = 1, pixelsWide = 1, pixelsHigh = 1;
  SDL_GetWindowSize(display->window, &pointsWide, &pointsHigh);
  outputSize(pixelsWide, pixelsHigh);
  if (pointsWide > 0 && pointsHigh > 0) {
    windowX = windowX * pixelsWide / pointsWide;
    windowY = windowY * pixelsHigh / pointsHigh;
  }
  int x = 0, y = 0;
  platform::pictureAt(display->view, windowX, windowY, x, y);
  display->heldButtons = held;
  platform::feedMouse(x, y, buttonWord(held));
}

void mouseButton(const SDL_MouseButtonEvent& event) {
  const Uint32 mask = SDL_BUTTON(event.button);
  const Uint32 held = event.state == SDL_PRESSED ? display->heldButtons | mask : display->heldButtons & ~mask;
  mouseMoved(event.x, event.y, held);
}

// ---- controllers --------------------------------------------------------------

// Every controller plugged in, open; they all steer the one hero.
std::vector<SDL_GameController*> controllers;
int stickX = 0, stickY = 0;

void controllerAdded(int deviceIndex) {
  if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) controllers.push_back(c);
}

void controllerRemoved(SDL_JoystickID id) {
  for (auto it = controllers.begin(); it != controllers.end(); ++it) {
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) != id) continue;
    SDL_GameControllerClose(*it);
    controllers.erase(it);
    platform::padReleaseAll();
    stickX = stickY = 0;
    return;
  }
}

void closeControllers() {
  for (SDL_GameController* c : controllers) SDL_GameControllerClose(c);
  controllers.clear();
  stickX = stickY = 0;
}

void controllerButton(const SDL_ControllerButtonEvent& event) {
  using platform::PadButton;
  const bool pressed = event.state == SDL_PRESSED;
  switch (event.button) {
    case SDL_CONTROLLER_BUTTON_A: return platform::padButton(PadButton::a, pressed);
    case SDL_CONTROLLER_BUTTON_B: return platform::padButton(PadButton::b, pressed);
    case SDL_CONTROLLER_BUTTON_BACK: return platform::padButton(PadButton::back, pressed);
    case SDL_CONTROLLER_BUTTON_START: return platform::padButton(PadButton::start, pressed);
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return platform::padButton(PadButton::up, pressed);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return platform::padButton(PadButton::down, pressed);
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return platform::padButton(PadButton::left, pressed);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return platform::padButton(PadButton::right, pressed);
    default: return;
  }
}

void controllerAxis(const SDL_ControllerAxisEvent& event) {
  if (event.axis == SDL_CONTROLLER_AXIS_LEFTX) stickX = event.value;
  else if (event.axis == SDL_CONTROLLER_AXIS_LEFTY) stickY = event.value;
  else return;
  platform::padStick(stickX, stickY);
}

bool isPlayerInput(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return true;
    default: return false;
  }
}

void handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: platform::requestClose(); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: keyEvent(event.key); break;
    case SDL_MOUSEMOTION: mouseMoved(event.motion.x, event.motion.y, event.motion.state); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: mouseButton(event.button); break;
    case SDL_CONTROLLERDEVICEADDED: controllerAdded(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: controllerRemoved(event.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: controllerButton(event.cbutton); break;
    case SDL_CONTROLLERAXISMOTION: controllerAxis(event.caxis); break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) layOut();
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED) display->shown.stale = true;
      break;
    default: break;
  }
}

// While recording, input waits for the first poll of the next tick.
struct InputGate {
  uint32_t lastPollTick = UINT32_MAX;
  std::vector<SDL_Event> held;
};
InputGate gate;

void pollEvents() {
  if (scriptedTime()) platform::scriptedPoll();
  if (!display) return;
  const uint32_t tick = uint32_t(now() / platform::timerCyclesPerTick);
  const bool firstPollOfTick = tick != gate.lastPollTick;
  gate.lastPollTick = tick;
  if (firstPollOfTick) {
    for (const SDL_Event& held : gate.held) handleEvent(held);
    gate.held.clear();
  }
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    const bool input = isPlayerInput(event) || event.type == SDL_QUIT;
    if (input && options.replay && event.type != SDL_QUIT) continue;
    if (input && options.recording && !firstPollOfTick) gate.held.push_back(event);
    else handleEvent(event);
  }
  presentIfDue();
}

// Input waits for the next tick anyway, so the sleep never ends early.
void scriptedSleepUntil(uint64_t cycles) {
  if (cycles <= platform::scriptedNow()) return;
  if (realNow() < cycles) std::this_thread::sleep_until(timeOf(cycles));
  platform::scriptedWait(cycles);
  presentIfDue();
}

// Sleeps until the time, showing the picture at each refresh on the way.
void sleepUntil(uint64_t cycles, bool wakeOnInput) {
  if (scriptedTime()) return scriptedSleepUntil(cycles);
  for (;;) {
    const uint64_t t = now();
    if (t >= cycles) return;
    uint64_t until = cycles;
    if (display) until = std::min(until, (display->lastPresent / display->refresh + 1) * display->refresh);
    // Ticks fall due on time even while a dialog waits for the next refresh.
    const uint64_t nextTick = (t / platform::timerCyclesPerTick + 1) * platform::timerCyclesPerTick;
    const bool tickFirst = nextTick < until;
    if (tickFirst) until = nextTick;
    if (until > t) {
      const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(timeOf(until) - Clock::now()).count();
      if (display && wait >= 1) {
        if (SDL_WaitEventTimeout(nullptr, int(wait))) {
          if (wakeOnInput) return;  // let the game look at it
          platform::pump();
          continue;
        }
      } else {
        std::this_thread::sleep_until(timeOf(until));
      }
    }
    if (tickFirst) platform::pump();
    presentIfDue();
  }
}

// ---- sound ---------------------------------------------------------------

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

void openSound() {
  sound.close();
  if (options.mute) return;
  auto quiet = std::make_unique<QuietErrors>();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    quiet.reset();
    std::fprintf(stderr, "vellmor: no sound device (%s); playing silent (--mute: no sound, no line)\n", SDL_GetError());
    return;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = sampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = bufferSamples;
  wanted.callback = fillAudio;
  SDL_AudioSpec got{};
  auto voice = std::unique_ptr<Voice>(
      new Voice{platform::SpeakerTrack(sampleRate, trackLatency),
                platform::SquareWave(sampleRate, loudest * float(options.volume) / 100.0f, options.cone)});
  wanted.userdata = voice.get();
  sound.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
  quiet.reset();
  if (sound.device == 0) {
    std::fprintf(stderr, "vellmor: no sound device (%s); playing silent (--mute: no sound, no line)\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  sound.voice = std::move(voice);
  SDL_PauseAudioDevice(sound.device, 0);
}

void speakerChanged(uint16_t hertz, uint64_t cycles) {
  if (sound.voice) sound.voice->track.change(cycles, hertz);
}

void shutdown() {
  closeControllers();
  sound.close();
  closeDisplay();
  SDL_Quit();
}

const platform::Backend backend{"sdl",      openDisplay,   closeDisplay,   now,     pollEvents,
                                sleepUntil, refreshCycles, speakerChanged, shutdown};

}  // namespace

void start(const Options& chosen) {
  options = chosen;
  gate = InputGate{};
  platform::resetScriptedClock();
  platform::keepUpWith(options.recording ? realNow : nullptr);
  if (options.scale < 1) options.scale = 1;
  started = Clock::now();
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_Init(0);
  platform::useBackend(backend);
  platform::takeCloseRequest();
  platform::setKeyboardLocks(SDL_GetModState() & KMOD_CAPS, SDL_GetModState() & KMOD_NUM);
  platform::resetPad();
  closeControllers();
  // Controllers already plugged in arrive as "added" events, like new ones.
  if (options.gamepad) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  openSound();
}

void pushKey(int usbUsage, bool pressed, bool withAlt) {
  SDL_Event event{};
  event.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = SDL_Scancode(usbUsage);
  event.key.keysym.sym = SDL_GetKeyFromScancode(SDL_Scancode(usbUsage));
  event.key.keysym.mod = withAlt ? KMOD_LALT : KMOD_NONE;
  SDL_PushEvent(&event);
}

void pushMouse(int windowX, int windowY, unsigned buttons) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = windowX;
  event.motion.y = windowY;
  event.motion.state = (buttons & 1 ? SDL_BUTTON_LMASK : 0) | (buttons & 2 ? SDL_BUTTON_RMASK : 0) |
                       (buttons & 4 ? SDL_BUTTON_MMASK : 0);
  SDL_PushEvent(&event);
}

void pushMouseButton(int windowX, int windowY, bool pressed) {
  SDL_Event event{};
  event.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
  event.button.x = windowX;
  event.button.y = windowY;
  SDL_PushEvent(&event);
}

void pushQuit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
}

bool windowPixels(std::vector<uint32_t>& pixels, int& width, int& height) {
  if (!display) return false;
  outputSize(width, height);
  pixels.assign(size_t(width) * size_t(height), 0);
  if (!display->renderer) {
    SDL_Surface* surface = pictureSurface(display->window);
    if (!surface || SDL_LockSurface(surface) != 0) return false;
    for (int y = 0; y < height; ++y)
      std::memcpy(&pixels[size_t(y) * size_t(width)], static_cast<uint8_t*>(surface->pixels) + y * surface->pitch,
                  size_t(width) * sizeof(uint32_t));
    SDL_UnlockSurface(surface);
    return true;
  }
  drawView(display->renderer, display->texture, display->view);
  return SDL_RenderReadPixels(display->renderer, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(),
                              width * int(sizeof(uint32_t))) == 0;
}

namespace {
SDL_Joystick* virtualController = nullptr;
int virtualIndex = -1;
}  // namespace

bool plugVirtualController() {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;  // buttons and axes as SDL numbers them
  desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
  desc.name = "Vellmor test controller";
  virtualIndex = SDL_JoystickAttachVirtualEx(&desc);
  if (virtualIndex < 0) return false;
  virtualController = SDL_JoystickOpen(virtualIndex);
  return virtualController != nullptr;
}

void setVirtualButton(int button, bool pressed) {
  SDL_JoystickSetVirtualButton(virtualController, button, pressed ? 1 : 0);
}

void setVirtualStick(int x, int y) {
  SDL_JoystickSetVirtualAxis(virtualController, SDL_CONTROLLER_AXIS_LEFTX, Sint16(x));
  SDL_JoystickSetVirtualAxis(virtualController, SDL_CONTROLLER_AXIS_LEFTY, Sint16(y));
}

void unplugVirtualController() {
  if (virtualController) SDL_JoystickClose(virtualController);
  virtualController = nullptr;
  if (virtualIndex >= 0) SDL_JoystickDetachVirtual(virtualIndex);
  virtualIndex = -1;
}

struct OffscreenPresent::Parts {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  platform::ViewRect view{0, 0, 1, 1};
  platform::PictureScaler scaler;
};

OffscreenPresent::OffscreenPresent(int width, int height) : parts_(new Parts) {
  Parts& p = *parts_;
  p.surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
  if (p.surface) p.renderer = SDL_CreateSoftwareRenderer(p.surface);
  p.view = platform::fitView(width, height);
  if (p.renderer)
    p.texture =
        SDL_CreateTexture(p.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, p.view.width, p.view.height);
}

OffscreenPresent::~OffscreenPresent() {
  if (parts_->texture) SDL_DestroyTexture(parts_->texture);
  if (parts_->renderer) SDL_DestroyRenderer(parts_->renderer);
  if (parts_->surface) SDL_FreeSurface(parts_->surface);
  delete parts_;
}

bool OffscreenPresent::ready() const { return parts_->texture != nullptr; }

void OffscreenPresent::present(const uint8_t* picture, const uint8_t palette[768]) {
  Parts& p = *parts_;
  if (p.texture) showPicture(p.renderer, p.texture, p.scaler, p.view, picture, palette);
}

void OffscreenPresent::presentStraight(const uint8_t* picture, const uint8_t palette[768]) {
  Parts& p = *parts_;
  if (p.surface) showInSurface(p.surface, p.scaler, p.view, picture, palette);
}

}  // namespace sdl
