// Screenshots: F12 writes the screen as shown (the picture, its palette and
// the mouse pointer) as a PNG file into a `screenshots` folder beside the
// saved game and says where on the console. The key is the player's, not the
// game's: it never reaches the game's keyboard handler.
#pragma once
#include <string>

namespace platform {

constexpr int maxScreenshotScale = 8;
// 1: the 320 x 200 picture as it is. N > 1: 320N x 240N, each pixel as tall
// as a 4:3 monitor showed it.
void setScreenshotScale(int scale);

// The screen as shown, to `path` (a host path), at the screenshot scale.
bool writeScreenPicture(const char* path);

// The next free screenshots/vellmor-NNNN.png; false (with the reason in
// `path`) if it cannot be written.
bool takeScreenshot(std::string& path);

}  // namespace platform
