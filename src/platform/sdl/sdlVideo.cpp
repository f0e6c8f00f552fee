#include "platform/sdl/sdlVideo.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/display.h"
#include "platform/sdl/sdlRun.h"

namespace sdl::detail {

std::unique_ptr<Window> display;

SDL_Surface* pictureSurface(SDL_Window* window) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return nullptr;
  const Uint32 format = surface->format->format;
  return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888 ? surface : nullptr;
}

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
  display->view = platform::fitPicture(w, h, platform::hostSettings().fit);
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

namespace {

// The black bars round the view in a window of width x height.
std::array<SDL_Rect, 4> barsRound(const platform::ViewRect& view, int width, int height) {
  return {SDL_Rect{0, 0, width, view.y}, SDL_Rect{0, view.y + view.height, width, height - view.y - view.height},
          SDL_Rect{0, view.y, view.x, view.height},
          SDL_Rect{view.x + view.width, view.y, width - view.x - view.width, view.height}};
}

}  // namespace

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

namespace {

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

}  // namespace

void presentIfDue() {
  if (!display) return;
  const uint64_t t = now();
  // At most one picture in each refresh period, counted from the start, so
  // a wait for the retrace always ends with the picture shown.
  if (t / display->refresh == display->lastPresent / display->refresh && !display->shown.stale) return;
  display->lastPresent = t;
  present();
}

namespace {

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

// The desktop file's name (dist/org.vellmor.Vellmor.desktop): a taskbar
// matches the window to its launcher and icon by it.
constexpr const char* appId = "org.vellmor.Vellmor";

// The video subsystem, on a driver that shows something. The window's class
// (X11's WM_CLASS, Wayland's app id) is the desktop file's name, unless the
// player's environment names another.
bool startVideo() {
  setenv("SDL_VIDEO_X11_WMCLASS", appId, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId, 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "vellmor: no display: %s\n", SDL_GetError());
    return false;
  }
  if (invisibleDriverUnasked()) {
    std::fprintf(stderr, "vellmor: no display (is DISPLAY or WAYLAND_DISPLAY set?)\n");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  return true;
}

// The window at the size or full screen the player asked for, with its way
// of drawing and its refresh rate; none if it cannot be had.
std::unique_ptr<Window> createWindow(const platform::HostSettings& settings) {
  auto d = std::make_unique<Window>();
  d->windowed =
      SDL_Rect{int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED), settings.windowWidth, settings.windowHeight};
  // Full screen starts as a window already covering the screen: with no
  // window manager to honour the full-screen request, it still does.
  SDL_Rect at = d->windowed;
  if (settings.fullscreen) SDL_GetDisplayBounds(0, &at);
  const Uint32 flags =
      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  d->window = SDL_CreateWindow("Vellmor", at.x, at.y, at.w, at.h, flags);
  if (!d->window || !chooseDrawing(*d)) {
    std::fprintf(stderr, "vellmor: cannot open a window: %s\n", SDL_GetError());
    if (d->window) SDL_DestroyWindow(d->window);
    return nullptr;
  }
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(d->window), &mode) == 0 && mode.refresh_rate > 0)
    d->refresh = platform::timerCyclesPerSecond / uint64_t(mode.refresh_rate);
  return d;
}

}  // namespace

// The game's icon on the window (a taskbar and a window switcher show it).
void showIcon() {
  int size = 0;
  const uint8_t* rgba = platform::windowIcon(size);
  if (!display || !rgba) return;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), size, size, 32, size * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(display->window, surface);
  SDL_FreeSurface(surface);
}

bool openDisplay() {
  if (!startVideo()) return false;
  auto d = createWindow(platform::hostSettings());
  if (!d) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SDL_ShowCursor(SDL_DISABLE);  // the game draws its own pointer
  display = std::move(d);
  platform::setIconChangedHook(showIcon);
  showIcon();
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

namespace {

bool isFullscreen() { return SDL_GetWindowFlags(display->window) & SDL_WINDOW_FULLSCREEN_DESKTOP; }

// Full screen is asked of the window manager; the window is also moved and
// sized to cover the screen first, so that without a window manager (which
// would ignore the request) the picture is laid out for the window it is in.
void setFullscreen(bool wanted) {
  SDL_Window* window = display->window;
  if (wanted == isFullscreen()) return;
  if (!wanted) {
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

}  // namespace

// Alt+Enter: the player's own change, kept in the settings.
void toggleFullscreen() {
  setFullscreen(!isFullscreen());
  platform::HostSettings settings = platform::hostSettings();
  settings.fullscreen = isFullscreen();
  platform::hostChangedSettings(settings);
}

// The window's size, kept in the settings while it is not full screen.
void windowResized() {
  layOut();
  if (isFullscreen() || (SDL_GetWindowFlags(display->window) & SDL_WINDOW_MAXIMIZED)) return;
  platform::HostSettings settings = platform::hostSettings();
  SDL_GetWindowSize(display->window, &settings.windowWidth, &settings.windowHeight);
  settings.windowWidth = std::max(settings.windowWidth, platform::minimumWindowSide);
  settings.windowHeight = std::max(settings.windowHeight, platform::minimumWindowSide * 5 / 8);
  platform::hostChangedSettings(settings);
}

void videoSettingsChanged(const platform::HostSettings& before) {
  if (!display) return;
  const platform::HostSettings& now = platform::hostSettings();
  if (now.fullscreen != before.fullscreen) setFullscreen(now.fullscreen);
  const bool resized = now.windowWidth != before.windowWidth || now.windowHeight != before.windowHeight;
  if (resized && !isFullscreen()) SDL_SetWindowSize(display->window, now.windowWidth, now.windowHeight);
  if (now.fit != before.fit) layOut();
}

}  // namespace sdl::detail
