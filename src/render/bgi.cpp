/*
 * Emulates the graphics library's drawing calls over the platform's 320 x 200 surface of palette
 * indices, keeping all state in one Library record. Set-up runs InstallUserDriver, then
 * RegisterBGIdriver with the in-memory image, then InitGraph, which opens the display, resets
 * colours and write mode, loads the default palette and clears the screen. Errors are stored in
 * library.result and handed out once by GraphResult. Line and Rectangle draw through plot, which
 * clips and applies the write mode; Bar and ClearDevice write the surface directly.
 */
#include "render/bgi.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/display.h"

// The 256-colour driver's image. Drawing is done here; the image only has to
// be recognised when it is registered.
const uint8_t svga256Driver[] =
    "pk\x08\x08"
    "BGI Device Driver (SVGA256) 256-colour VGA\x1a";
// sizeof counts the string literal's terminating zero, so RegisterBGIdriver expects that byte as
// part of the image too.
const uint32_t svga256DriverSize = sizeof svga256Driver;

namespace {

// Inclusive limits: the surface rows are 320 bytes, indices 0..319 and 0..199.
constexpr int maxX = 319, maxY = 199;
// User drivers are numbered from here: the driver at index i is 10 + i.
constexpr int userDriverBase = 10;
constexpr int maxUserDrivers = 10;

// The state every call shares; detect and names are parallel arrays of which only the first
// userDrivers entries are filled.
struct Library {
  // The last error, kept until GraphResult reads it.
  int16_t result = grOk;
  bool initialised = false;
  uint8_t colour = 15;
  uint8_t fillColour = 15;
  int16_t fillPattern = 1;
  int16_t writeMode = 0;
  DetectRoutine detect[maxUserDrivers] = {};
  Text names[maxUserDrivers];
  int userDrivers = 0;
  // Set by a successful RegisterBGIdriver; InitGraph's detection needs it as well as an installed
  // driver.
  bool registered = false;
};
Library library;

void plot(int x, int y, uint8_t colour) {
  // Pixels off the picture are dropped one by one, so a line may run partly off screen.
  if (x < 0 || x > maxX || y < 0 || y > maxY) return;
  uint8_t& pixel = platform::screenSurface()[y * 320 + x];
  // In mode 1 the colour is exclusive-ored in, so drawing the same line twice restores what was
  // under it.
  pixel = library.writeMode == 1 ? uint8_t(pixel ^ colour) : colour;
}

// The VGA's own 256 colours, as the mode starts with them: the sixteen
// classic colours, a grey ramp, then a colour wheel of 24 hues at three
// strengths and three saturations, and eight blacks.
void loadDefaultColours() {
  static const uint8_t classic[16][3] = {
      {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
      {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63}, {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  static const uint8_t greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
  static const uint8_t levels[3][3][2] = {// [strength][saturation] = {low, high}
                                          {{0, 63}, {31, 63}, {45, 63}},
                                          {{0, 28}, {14, 28}, {20, 28}},
                                          {{0, 16}, {8, 16}, {11, 16}}};
  // Zero-initialised: 32 fixed entries plus 3 x 3 x 24 = 216 wheel entries fill 0..247, leaving
  // 248..255 black.
  uint8_t palette[768] = {};
  for (int i = 0; i < 16; ++i) std::memcpy(palette + 3 * i, classic[i], 3);
  for (int i = 0; i < 16; ++i) std::memset(palette + 3 * (16 + i), greys[i], 3);
  int entry = 32;
  for (auto& strength : levels) {
    for (auto& saturation : strength) {
      const int low = saturation[0], high = saturation[1];
      // Four even steps from low to high: with low 31, high 63 and step 2 this gives 31 + 32 * 2 /
      // 4 = 47.
      auto at = [&](int step) { return uint8_t(low + (high - low) * step / 4); };
      for (int hue = 0; hue < 24; ++hue) {
        // Around the wheel: blue, magenta, red, yellow, green, cyan.
        const int segment = hue / 4, step = hue % 4;
        uint8_t r = 0, g = 0, b = 0;
        switch (segment) {
          case 0:
            r = at(step);
            g = at(0);
            b = at(4);
            break;
          case 1:
            r = at(4);
            g = at(0);
            b = at(4 - step);
            break;
          case 2:
            r = at(4);
            g = at(step);
            b = at(0);
            break;
          case 3:
            r = at(4 - step);
            g = at(4);
            b = at(0);
            break;
          case 4:
            r = at(0);
            g = at(4);
            b = at(step);
            break;
          default:
            r = at(0);
            g = at(4 - step);
            b = at(4);
            break;
        }
        palette[3 * entry] = r;
        palette[3 * entry + 1] = g;
        palette[3 * entry + 2] = b;
        ++entry;
      }
    }
  }
  platform::writePalette(palette);
}

}  // namespace

// A name installed again keeps its number and takes the new detection routine.
int16_t InstallUserDriver(const Text& name, DetectRoutine detect) {
  // For example, names A then B get 10 and 11; installing A again returns 10 and adds no entry.
  for (int i = 0; i < library.userDrivers; ++i) {
    if (library.names[i] == name) {
      library.detect[i] = detect;
      return int16_t(userDriverBase + i);
    }
  }
  // With the table full, grError is both stored and returned.
  if (library.userDrivers == maxUserDrivers) return library.result = grError;
  library.names[library.userDrivers] = name;
  library.detect[library.userDrivers] = detect;
  return int16_t(userDriverBase + library.userDrivers++);
}

// Only the bytes given are looked at: a shorter image is not the driver.
int16_t RegisterBGIdriver(const void* driver, uint32_t size) {
  // Any size other than the whole image's, a shorter prefix included, is refused.
  if (!driver || size != sizeof svga256Driver || std::memcmp(driver, svga256Driver, sizeof svga256Driver) != 0)
    return library.result = grInvalidDriver;
  library.registered = true;
  // Always the first user-driver number, whatever has been installed.
  return userDriverBase;
}

void InitGraph(int16_t& driver, int16_t& mode, const Text&) {
  if (driver == 0) {  // detect: the installed driver names its mode
    if (library.userDrivers == 0 || !library.registered) {
      driver = library.result = grNotDetected;
      return;
    }
    // Only the first installed driver's routine is asked, however many were installed.
    mode = library.detect[0]();
    driver = userDriverBase;
  }
  if (mode != 0) {  // only 320 x 200 x 256 is provided
    // -10 is the code GraphErrorMsg reports as an invalid mode.
    driver = library.result = int16_t(-10);
    return;
  }
  if (!platform::openDisplay()) {
    driver = library.result = grNotDetected;
    return;
  }
  // Drawing state returns to its defaults on each InitGraph, so earlier colours, fill and write
  // mode are forgotten.
  library.initialised = true;
  library.colour = library.fillColour = 15;
  library.fillPattern = 1;
  library.writeMode = 0;
  loadDefaultColours();
  ClearDevice();
  library.result = grOk;
}

int16_t GraphResult() {
  const int16_t result = library.result;
  // Reading clears the error: a second call returns grOk.
  library.result = grOk;
  return result;
}

Text GraphErrorMsg(int16_t code) {
  switch (code) {
    case 0: return "No error";
    case -1: return "(BGI) graphics not installed";
    case -2: return "Graphics hardware not detected";
    case -3: return "Device driver file not found";
    case -4: return "Invalid device driver file";
    case -5: return "Not enough memory to load driver";
    case -6: return "Out of memory in scan fill";
    case -7: return "Out of memory in flood fill";
    case -8: return "Font file not found";
    case -9: return "Not enough memory to load font";
    case -10: return "Invalid graphics mode for selected driver";
    case -11: return "Graphics error";
    case -12: return "Graphics I/O error";
    case -13: return "Invalid font file";
    case -14: return "Invalid font number";
    case -15: return "Invalid device number";
    case -18: return "Invalid version number";
    default: return "Graphics error";
  }
}

// One page only: both are page 0.
void SetActivePage(int16_t) {}
void SetVisualPage(int16_t) {}

void SetColor(uint8_t colour) { library.colour = colour; }
uint8_t GetColor() { return library.colour; }

void SetFillStyle(int16_t pattern, uint8_t colour) {
  library.fillPattern = pattern;
  library.fillColour = colour;
}

void SetWriteMode(int16_t mode) { library.writeMode = mode == 1 ? 1 : 0; }

// Bars fill solidly (the only pattern the game asks for) and never exclusive-or.
void Bar(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  const int left = std::max(0, int(std::min(x1, x2))), right = std::min(maxX, int(std::max(x1, x2)));
  const int top = std::max(0, int(std::min(y1, y2))), bottom = std::min(maxY, int(std::max(y1, y2)));
  // Pattern 0 clears to colour 0; every other pattern fills solid with the fill colour.
  const uint8_t colour = library.fillPattern == 0 ? 0 : library.fillColour;
  // A bar wholly left or right of the picture leaves left > right and draws nothing; top and
  // bottom are already clipped.
  for (int y = top; y <= bottom; ++y)
    if (left <= right) std::memset(platform::screenSurface() + y * 320 + left, colour, size_t(right - left + 1));
}

void Rectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  // Each side is a Line in the current colour and write mode, so the corners may come in any
  // order.
  Line(x1, y1, x2, y1);
  Line(x2, y1, x2, y2);
  Line(x2, y2, x1, y2);
  Line(x1, y2, x1, y1);
}

// Bresenham's line, both end points included, clipped pixel by pixel.
void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  // From (0,0) to (3,1): dx 3, dy -1, error 2; the loop plots (0,0), (1,0), (2,1), (3,1), x moving
  // on every step and y once.
  int x = x1, y = y1;
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    plot(x, y, library.colour);
    // The loop ends only on the exact end point, which the sx and sy steps reach.
    if (x == x2 && y == y2) break;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += sx;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
}

// Colour 0 goes straight to the surface, whatever the write mode.
void ClearDevice() { std::memset(platform::screenSurface(), 0, platform::screenBytes); }

void CloseGraph() {
  // The drawing state stays as it is until the next InitGraph resets it.
  platform::closeDisplay();
  library.initialised = false;
}

int16_t GetMaxX() { return maxX; }
int16_t GetMaxY() { return maxY; }
