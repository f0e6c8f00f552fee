// The window: the picture scaled into it, through a renderer or straight into
// its own pixels, laid out with black bars, and full screen.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>

#include "platform/clock.h"
#include "platform/hostSettings.h"
#include "platform/present.h"

namespace sdl::detail {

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

// The open window; none while the game is in text mode.
extern std::unique_ptr<Window> display;

bool openDisplay();
void closeDisplay();
uint64_t refreshCycles();

// The window's surface when the picture is drawn into it, if it holds
// 32-bit 0x00RRGGBB pixels as the scaler makes them.
SDL_Surface* pictureSurface(SDL_Window* window);
// The window's size in pixels (on a high-density screen, not its points).
void outputSize(int& width, int& height);
// The view fitted to the window's size again, and shown afresh.
void layOut();
// Alt+Enter, kept in the settings.
void toggleFullscreen();
// The window dragged to a new size: laid out again, the size kept.
void windowResized();
// The player changed full screen, the window's size or the picture's fit.
void videoSettingsChanged(const platform::HostSettings& before);

// The scaled picture, in its texture, into the view; black bars round it.
void drawView(SDL_Renderer* renderer, SDL_Texture* texture, const platform::ViewRect& view);
// The picture through a renderer: scaled into the texture, drawn, presented.
void showPicture(SDL_Renderer* renderer, SDL_Texture* texture, platform::PictureScaler& scaler,
                 const platform::ViewRect& view, const uint8_t* picture, const uint8_t* palette);
// The picture scaled straight into a surface's pixels, black bars round it.
void showInSurface(SDL_Surface* surface, platform::PictureScaler& scaler, const platform::ViewRect& view,
                   const uint8_t* picture, const uint8_t* palette);
// Shows the picture if a refresh has come since the last one (or it is stale).
void presentIfDue();

}  // namespace sdl::detail
