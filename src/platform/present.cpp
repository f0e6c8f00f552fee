#include "platform/present.h"

#include <algorithm>
#include <cstring>

#include "platform/display.h"
#include "platform/png.h"

namespace platform {

ViewRect fitView(int windowWidth, int windowHeight, bool squarePixels) {
  const int across = squarePixels ? 8 : 4, down = squarePixels ? 5 : 3;
  int width = windowWidth, height = windowWidth * down / across;
  if (height > windowHeight) {
    height = windowHeight;
    width = windowHeight * across / down;
  }
  width = std::max(width, 1);
  height = std::max(height, 1);
  return ViewRect{(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

// "Sharp bilinear": the source is enlarged by the smallest whole factor that
// reaches the output size, and the output samples that enlargement
// bilinearly, so at most one row or column at each seam between source
// pixels is blended and every pixel keeps the same size.
AxisMap mapAxis(int sourceSize, int outputSize) {
  const int factor = std::max(1, (outputSize + sourceSize - 1) / sourceSize);
  const int64_t enlarged = int64_t(sourceSize) * factor;
  AxisMap map;
  map.first.resize(size_t(outputSize));
  map.second.resize(size_t(outputSize));
  map.weight.resize(size_t(outputSize));
  for (int i = 0; i < outputSize; ++i) {
    // Centre of output pixel i in the enlarged picture, in 1/256 steps.
    int64_t u = ((2 * int64_t(i) + 1) * enlarged * 256) / (2 * int64_t(outputSize)) - 128;
    u = std::clamp<int64_t>(u, 0, (enlarged - 1) * 256);
    const int64_t whole = u / 256;
    const int a = int(whole / factor);
    const int b = int(std::min(whole + 1, enlarged - 1) / factor);
    map.first[size_t(i)] = uint16_t(a);
    map.second[size_t(i)] = uint16_t(b);
    map.weight[size_t(i)] = a == b ? 0 : uint16_t(u % 256);
  }
  return map;
}

namespace {

inline uint32_t blend(uint32_t a, uint32_t b, uint32_t weight) {
  if (weight == 0 || a == b) return a;
  const uint32_t keep = 256 - weight;
  const uint32_t redBlue = (((a & 0xFF00FF) * keep + (b & 0xFF00FF) * weight) >> 8) & 0xFF00FF;
  const uint32_t green = (((a & 0x00FF00) * keep + (b & 0x00FF00) * weight) >> 8) & 0x00FF00;
  return redBlue | green;
}

}  // namespace

void PictureScaler::scale(const uint8_t* picture, const uint8_t palette[768], uint32_t* out, int width, int height) {
  if (width != width_ || height != height_) {
    width_ = width;
    height_ = height;
    columns_ = mapAxis(screenWidth, width);
    rows_ = mapAxis(screenHeight, height);
    stretchedRows_.assign(size_t(width) * screenHeight, 0);
  }
  uint32_t colours[256];
  for (int i = 0; i < 256; ++i)
    colours[i] = uint32_t(eightBitComponent(palette[3 * i])) << 16 |
                 uint32_t(eightBitComponent(palette[3 * i + 1])) << 8 | eightBitComponent(palette[3 * i + 2]);

  for (int y = 0; y < screenHeight; ++y) {
    const uint8_t* source = picture + y * screenWidth;
    uint32_t* row = &stretchedRows_[size_t(y) * size_t(width)];
    for (int x = 0; x < width; ++x)
      row[x] = blend(colours[source[columns_.first[size_t(x)]]], colours[source[columns_.second[size_t(x)]]],
                     columns_.weight[size_t(x)]);
  }
  for (int y = 0; y < height; ++y) {
    const uint32_t* top = &stretchedRows_[size_t(rows_.first[size_t(y)]) * size_t(width)];
    uint32_t* target = out + size_t(y) * size_t(width);
    const uint32_t weight = rows_.weight[size_t(y)];
    if (weight == 0) {
      std::memcpy(target, top, size_t(width) * sizeof(uint32_t));
      continue;
    }
    const uint32_t* bottom = &stretchedRows_[size_t(rows_.second[size_t(y)]) * size_t(width)];
    for (int x = 0; x < width; ++x) target[x] = blend(top[x], bottom[x], weight);
  }
}

bool pictureAt(const ViewRect& view, int windowX, int windowY, int& x, int& y) {
  const bool inside =
      windowX >= view.x && windowX < view.x + view.width && windowY >= view.y && windowY < view.y + view.height;
  x = std::clamp((windowX - view.x) * screenWidth / view.width, 0, screenWidth - 1);
  y = std::clamp((windowY - view.y) * screenHeight / view.height, 0, screenHeight - 1);
  return inside;
}

}  // namespace platform
