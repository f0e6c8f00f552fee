// The 320 x 200, 256-colour display: a 64000-byte screen surface that is shown
// at all times through a 256-entry palette of 6-bit components.
#pragma once
#include <cstdint>

namespace platform {

constexpr int screenWidth = 320;
constexpr int screenHeight = 200;
constexpr int screenBytes = screenWidth * screenHeight;

// Opens the display in its 256-colour mode. False when the host has none.
bool openDisplay();
// Back to "text mode": the picture goes away, the console stays.
void closeDisplay();
bool displayOpen();

// The screen surface, pixel (x, y) at byte y * 320 + x. Whatever is written
// here becomes visible without a further call.
uint8_t* screenSurface();

// Writes all 256 palette entries (red, green, blue, 0..63; only the low six
// bits of each byte count), as the VGA's colour registers take them.
void writePalette(const uint8_t palette[768]);
// What the display's colour registers hold now.
const uint8_t* displayPalette();

// Returns at the end of the current or next display refresh (sleeps).
void waitVerticalRetrace();

// The window's icon, `size` x `size` pixels of red, green, blue and alpha,
// kept for any window opened later; a backend with windows shows it
// (windowIcon, and the hook that says it changed).
void setWindowIcon(const uint8_t* rgba, int size);
const uint8_t* windowIcon(int& size);  // nullptr: none yet
using IconChangedHook = void (*)();
void setIconChangedHook(IconChangedHook hook);

}  // namespace platform
