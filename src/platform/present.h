// Turning the 320 x 200 indexed picture into the host's true-colour view:
// each pixel 1.2 times taller than wide (the 4:3 picture of a VGA monitor),
// scaled to the window with crisp, evenly sized pixels: a whole-number
// enlargement first, then a smooth fit of what remains, letterboxed.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/display.h"
#include "platform/hostSettings.h"

namespace platform {

// What a window shows: the screen with the mouse pointer drawn over it (never
// into the game's screen) and the palette it went through.
struct ShownPicture {
  uint8_t picture[screenBytes] = {};
  uint8_t palette[768] = {};
  bool stale = true;  // the window must be drawn again whatever it shows
  // The rows the last update() found changed: all of them when the palette
  // changed or the window was stale. The others show what they showed.
  int firstChangedRow = 0, lastChangedRow = screenHeight - 1;
  // Takes the screen and palette as they are now; true if the window must
  // show them (they changed, or it is stale).
  bool update();
};

struct ViewRect {
  int x, y, width, height;  // inside the window
};

// The largest 4:3 (or, with square pixels, 8:5) rectangle centred in the window.
ViewRect fitView(int windowWidth, int windowHeight, bool squarePixels = false);

// The view as the player's settings fit it: fill, or the largest whole-number
// step of 320 x 240 that fits (fill, for a window smaller than one step).
ViewRect fitPicture(int windowWidth, int windowHeight, PictureFit fit);

// One axis of the scaling: for each output pixel, the two source pixels it
// blends and the weight of the second (0..256).
struct AxisMap {
  std::vector<uint16_t> first, second;
  std::vector<uint16_t> weight;
};
AxisMap mapAxis(int sourceSize, int outputSize);

class PictureScaler {
 public:
  // Pixels as 0x00RRGGBB words (SDL's), or as the bytes red, green, blue,
  // 255 (a web canvas's).
  enum class Order { xrgb, rgbaBytes };
  explicit PictureScaler(Order order = Order::xrgb) : order_(order) {}

  // `out` holds height rows of the view's width pixels, each
  // row `stride` pixels after the one before (the width when 0). Only the
  // output rows that show a picture row from firstRow to lastRow are
  // written (every row by default); returns them, first and last.
  struct Rows {
    int first, last;
  };
  Rows scale(const uint8_t* picture, const uint8_t palette[768], uint32_t* out, int width, int height, int stride = 0,
             int firstRow = 0, int lastRow = screenHeight - 1);

 private:
  Order order_;
  int width_ = 0, height_ = 0;
  AxisMap columns_, rows_;
  std::vector<uint32_t> stretchedRows_;   // each source row at the output width
  std::vector<uint16_t> blendedColumns_;  // the output columns that blend two source pixels
};

// A picture's pixel under a window position; false outside the view.
bool pictureAt(const ViewRect& view, int windowX, int windowY, int& x, int& y);

}  // namespace platform
