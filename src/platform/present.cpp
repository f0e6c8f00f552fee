#include "platform/present.h"

#include <algorithm>
#include <cstring>

#include "platform/display.h"
#include "platform/mouse.h"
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

ViewRect fitPicture(int windowWidth, int windowHeight, PictureFit fit) {
  const int step = std::min(windowWidth / 320, windowHeight / 240);
  if (fit == PictureFit::fill || step < 1) return fitView(windowWidth, windowHeight);
  return ViewRect{(windowWidth - 320 * step) / 2, (windowHeight - 240 * step) / 2, 320 * step, 240 * step};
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

// Exact for equal pixels and for weight 0, so it needs no test for either
// and the compiler can vectorise a row of it.
inline uint32_t blend(uint32_t a, uint32_t b, uint32_t weight) {
  const uint32_t keep = 256 - weight;
  const uint32_t redBlue = (((a & 0xFF00FF) * keep + (b & 0xFF00FF) * weight) >> 8) & 0xFF00FF;
  const uint32_t green = (((a & 0x00FF00) * keep + (b & 0x00FF00) * weight) >> 8) & 0x00FF00;
  return redBlue | green | (a & 0xFF000000);  // the alpha byte, where there is one, stays
}

}  // namespace

PictureScaler::Rows PictureScaler::scale(const uint8_t* picture, const uint8_t palette[768], uint32_t* out, int width,
                                         int height, int stride, int firstRow, int lastRow) {
  if (stride < width) stride = width;
  if (width != width_ || height != height_) {
    width_ = width;
    height_ = height;
    columns_ = mapAxis(screenWidth, width);
    rows_ = mapAxis(screenHeight, height);
    stretchedRows_.assign(size_t(width) * screenHeight, 0);
    blendedColumns_.clear();
    for (int x = 0; x < width; ++x)
      if (columns_.weight[size_t(x)] != 0) blendedColumns_.push_back(uint16_t(x));
  }
  uint32_t colours[256];
  for (int i = 0; i < 256; ++i) {
    const uint32_t red = eightBitComponent(palette[3 * i]), green = eightBitComponent(palette[3 * i + 1]),
                   blue = eightBitComponent(palette[3 * i + 2]);
    colours[i] = order_ == Order::xrgb ? red << 16 | green << 8 | blue : 0xFF000000u | blue << 16 | green << 8 | red;
  }

  // The output rows showing a picture row in the range (each shows one row,
  // or blends one with the next).
  int top = 0, bottom = height - 1;
  while (top < height && rows_.second[size_t(top)] < firstRow) ++top;
  while (bottom >= top && rows_.first[size_t(bottom)] > lastRow) --bottom;

  // Each source row is stretched once, straight into the first output row
  // that shows it unblended; the other rows showing it copy that one, and
  // the seam rows blend two of them. A source row no output row shows
  // unblended (when shrinking) is stretched into a spare row instead.
  const uint32_t* stretched[screenHeight] = {};
  const auto stretch = [&](int sourceRow, uint32_t* row) {
    const uint8_t* source = picture + sourceRow * screenWidth;
    uint32_t line[screenWidth];  // the row in colours, looked up once a pixel
    for (int x = 0; x < screenWidth; ++x) line[x] = colours[source[x]];
    const uint16_t* first = columns_.first.data();
    for (int x = 0; x < width; ++x) row[x] = line[first[x]];
    for (const uint16_t x : blendedColumns_) row[x] = blend(row[x], line[columns_.second[x]], columns_.weight[x]);
    stretched[sourceRow] = row;
  };
  const auto stretchedRow = [&](int sourceRow) {
    if (!stretched[sourceRow]) stretch(sourceRow, &stretchedRows_[size_t(sourceRow) * size_t(width)]);
    return stretched[sourceRow];
  };
  const size_t rowBytes = size_t(width) * sizeof(uint32_t);
  for (int y = top; y <= bottom; ++y) {
    if (rows_.weight[size_t(y)] != 0) continue;
    const int sourceRow = rows_.first[size_t(y)];
    uint32_t* target = out + size_t(y) * size_t(stride);
    if (stretched[sourceRow]) std::memcpy(target, stretched[sourceRow], rowBytes);
    else stretch(sourceRow, target);
  }
  for (int y = top; y <= bottom; ++y) {
    const uint32_t weight = rows_.weight[size_t(y)];
    if (weight == 0) continue;
    const uint32_t* upper = stretchedRow(rows_.first[size_t(y)]);
    const uint32_t* lower = stretchedRow(rows_.second[size_t(y)]);
    uint32_t* target = out + size_t(y) * size_t(stride);
    for (int x = 0; x < width; ++x) target[x] = blend(upper[x], lower[x], weight);
  }
  return Rows{top, bottom};
}

bool ShownPicture::update() {
  uint8_t now[screenBytes];
  std::memcpy(now, screenSurface(), sizeof now);
  drawPointerOver(now);
  const uint8_t* nowPalette = displayPalette();
  int first = 0, last = screenHeight - 1;
  if (!stale && std::memcmp(nowPalette, palette, sizeof palette) == 0) {
    const auto same = [&](int row) {
      return std::memcmp(now + row * screenWidth, picture + row * screenWidth, screenWidth) == 0;
    };
    while (first < screenHeight && same(first)) ++first;
    if (first == screenHeight) return false;
    while (same(last)) --last;
  }
  std::memcpy(picture + first * screenWidth, now + first * screenWidth, size_t(last - first + 1) * screenWidth);
  std::memcpy(palette, nowPalette, sizeof palette);
  firstChangedRow = first;
  lastChangedRow = last;
  stale = false;
  return true;
}

bool pictureAt(const ViewRect& view, int windowX, int windowY, int& x, int& y) {
  const bool inside =
      windowX >= view.x && windowX < view.x + view.width && windowY >= view.y && windowY < view.y + view.height;
  x = std::clamp((windowX - view.x) * screenWidth / view.width, 0, screenWidth - 1);
  y = std::clamp((windowY - view.y) * screenHeight / view.height, 0, screenHeight - 1);
  return inside;
}

}  // namespace platform
