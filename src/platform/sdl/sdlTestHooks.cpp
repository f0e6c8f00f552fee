// What the backend's tests and the benchmarks drive it with: events as the
// desktop sends them, the window's pixels, and presenting without a window.
#include <SDL.h>

#include <cstring>
#include <vector>

#include "platform/present.h"
#include "platform/sdl/sdlBackend.h"
#include "platform/sdl/sdlVideo.h"

namespace sdl {

using detail::display;

// Builds a key event the way the desktop would send it. The scancode is the USB usage as given.
// The keycode is `symbol`, or, when that is 0, whatever the current keyboard layout maps the
// scancode to. Alt is always the left one.
void pushKey(int usbUsage, bool pressed, bool withAlt, int symbol) {
  SDL_Event event{};
  event.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = SDL_Scancode(usbUsage);
  event.key.keysym.sym = symbol ? SDL_Keycode(symbol) : SDL_GetKeyFromScancode(SDL_Scancode(usbUsage));
  event.key.keysym.mod = withAlt ? KMOD_LALT : KMOD_NONE;
  SDL_PushEvent(&event);
}

void pushMouse(int windowX, int windowY, unsigned buttons) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = windowX;
  event.motion.y = windowY;
  // Bit 0 of `buttons` is left, bit 1 right and bit 2 middle; for example, 5 holds left and
  // middle.
  event.motion.state = (buttons & 1 ? SDL_BUTTON_LMASK : 0) | (buttons & 2 ? SDL_BUTTON_RMASK : 0) |
                       (buttons & 4 ? SDL_BUTTON_MMASK : 0);
  SDL_PushEvent(&event);
}

void pushMouseButton(int windowX, int windowY, bool pressed) {
  SDL_Event event{};
  event.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  // Only the left button is ever sent this way.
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

void resizeWindow(int width, int height) {
  if (display) SDL_SetWindowSize(display->window, width, height);
}

// Reads back what the window shows, one 0x00RRGGBB value per pixel. It returns false when no
// window is open, when the surface cannot be had or locked, or when the read fails.
bool windowPixels(std::vector<uint32_t>& pixels, int& width, int& height) {
  if (!display) return false;
  detail::outputSize(width, height);
  pixels.assign(size_t(width) * size_t(height), 0);
  if (!display->renderer) {
    SDL_Surface* surface = detail::pictureSurface(display->window);
    if (!surface || SDL_LockSurface(surface) != 0) return false;
    // Copied row by row because the surface's pitch can be wider than width * 4 bytes.
    for (int y = 0; y < height; ++y)
      std::memcpy(&pixels[size_t(y) * size_t(width)], static_cast<uint8_t*>(surface->pixels) + y * surface->pitch,
                  size_t(width) * sizeof(uint32_t));
    SDL_UnlockSurface(surface);
    return true;
  }
  // The view and its bars are drawn again before the read, so the renderer's output holds the
  // current picture; the rows come back packed at width * 4 bytes.
  detail::drawView(display->renderer, display->texture, display->view);
  return SDL_RenderReadPixels(display->renderer, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(),
                              width * int(sizeof(uint32_t))) == 0;
}

// The window's two ways of drawing, rebuilt off screen: an RGB888 surface, a software renderer
// drawing into it, and a texture the size of the fitted view.
struct OffscreenPresent::Parts {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  platform::ViewRect view{0, 0, 1, 1};
  platform::PictureScaler scaler;
};

// Each piece is made only if the one before it was, so one failure leaves the rest null; ready()
// tells whether the whole chain exists.
OffscreenPresent::OffscreenPresent(int width, int height) : parts_(new Parts) {
  Parts& p = *parts_;
  p.surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
  if (p.surface) p.renderer = SDL_CreateSoftwareRenderer(p.surface);
  p.view = platform::fitView(width, height);
  if (p.renderer)
    p.texture =
        SDL_CreateTexture(p.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, p.view.width, p.view.height);
}

// Freed in the reverse order of creation: the texture belongs to the renderer, which draws into
// the surface.
OffscreenPresent::~OffscreenPresent() {
  if (parts_->texture) SDL_DestroyTexture(parts_->texture);
  if (parts_->renderer) SDL_DestroyRenderer(parts_->renderer);
  if (parts_->surface) SDL_FreeSurface(parts_->surface);
  delete parts_;
}

bool OffscreenPresent::ready() const { return parts_->texture != nullptr; }

void OffscreenPresent::present(const uint8_t* picture, const uint8_t palette[768]) {
  Parts& p = *parts_;
  // The renderer path, as a window with a renderer shows the picture; it does nothing if the
  // texture could not be made.
  if (p.texture) detail::showPicture(p.renderer, p.texture, p.scaler, p.view, picture, palette);
}

void OffscreenPresent::presentStraight(const uint8_t* picture, const uint8_t palette[768]) {
  Parts& p = *parts_;
  // The path without a renderer, scaling straight into the surface; it needs only the surface.
  if (p.surface) detail::showInSurface(p.surface, p.scaler, p.view, picture, palette);
}

}  // namespace sdl
