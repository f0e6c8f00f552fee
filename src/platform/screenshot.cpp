/*
 * Writes the screen as shown, copied with the mouse pointer drawn over it, as an indexed PNG
 * through the display's palette, either at its own size or enlarged by the scale that
 * setScreenshotScale clamps. takeScreenshot makes the screenshots folder, picks the first unused
 * numbered name in it and writes the picture there. On failure it puts the reason into the path it
 * hands back.
 */
#include "platform/screenshot.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/display.h"
#include "platform/files.h"
#include "platform/mouse.h"
#include "platform/png.h"

namespace platform {

namespace {

// Read by every writeScreenPicture call; stays within 1 to maxScreenshotScale.
int screenshotScale = 1;

std::string screenshotFolder() {
  const std::string& saves = saveFolder();
  // With an empty save folder the screenshots folder is relative to the working directory.
  return saves.empty() ? "screenshots" : saves + "/screenshots";
}

}  // namespace

void setScreenshotScale(int scale) {
  screenshotScale = scale < 1 ? 1 : scale > maxScreenshotScale ? maxScreenshotScale : scale;
}

bool writeScreenPicture(const char* path) {
  // Static, so this buffer is reused on every call; drawing the pointer into the copy leaves the
  // live screen untouched.
  static uint8_t picture[screenBytes];
  std::memcpy(picture, screenSurface(), sizeof picture);
  drawPointerOver(picture);
  if (screenshotScale == 1) return writeIndexedPng(path, picture, screenWidth, screenHeight, displayPalette());
  // Row y of the big picture shows the screen's row y * 200 / (240 N).
  const int width = screenWidth * screenshotScale, height = screenWidth * 3 / 4 * screenshotScale;
  std::vector<uint8_t> big(size_t(width) * size_t(height));
  for (int y = 0; y < height; ++y) {
    // With scale 2 on the 320 x 200 screen, width is 640 and height 480, so row 479 reads screen
    // row 479 * 200 / 480 = 199.
    const uint8_t* row = picture + (y * screenHeight / height) * screenWidth;
    // Each screen pixel repeats scale times across, so x = 5 at scale 2 reads column 2.
    for (int x = 0; x < width; ++x) big[size_t(y) * size_t(width) + size_t(x)] = row[x / screenshotScale];
  }
  return writeIndexedPng(path, big.data(), width, height, displayPalette());
}

bool takeScreenshot(std::string& path) {
  const std::string folder = screenshotFolder();
  if (!makeFolders(folder)) {  // the save folder too, before any save
    path = folder + ": " + std::strerror(errno);
    return false;
  }
  for (int n = 1; n <= 9999; ++n) {
    char name[32];
    // Gives names such as /vellmor-0001.png, four digits padded with zeros.
    std::snprintf(name, sizeof name, "/vellmor-%04d.png", n);
    path = folder + name;
    struct stat info {};
    // A name that stat finds is taken; any stat failure counts the name as free.
    if (::stat(path.c_str(), &info) == 0) continue;
    // Cleared so that a failed write reports its own errno, not the ENOENT the stat just left.
    errno = 0;
    if (writeScreenPicture(path.c_str())) return true;
    path += std::string(": ") + (errno != 0 ? std::strerror(errno) : "cannot be written");
    return false;
  }
  path = folder + ": no free name left";
  return false;
}

}  // namespace platform
