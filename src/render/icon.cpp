#include "render/icon.h"

#include <algorithm>

#include "platform/png.h"
#include "render/images.h"
#include "render/palettes.h"

namespace {

constexpr int roaringDragon = 4;  // the dragon's slot with its jaws open

// The sprite as RGBA, cut to the pixels it draws (0 and the dark half of the
// palette are see-through to a sprite).
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  const uint8_t* at(int x, int y) const { return &rgba[size_t(y * width + x) * 4]; }
};

Picture spritePicture(const Image& image, const Palette& palette) {
  const int w = imageWidth(image), h = imageHeight(image);
  const uint8_t* pixels = imagePixels(image);
  auto drawn = [&](int x, int y) {
    const uint8_t p = pixels[y * w + x];
    return p != 0 && p < 128;
  };
  int left = w, right = -1, top = h, bottom = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (drawn(x, y)) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  Picture picture{right - left + 1, bottom - top + 1, {}};
  if (right < 0) return Picture{};
  picture.rgba.resize(size_t(picture.width * picture.height) * 4);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      uint8_t* out = &picture.rgba[size_t(y * picture.width + x) * 4];
      if (!drawn(left + x, top + y)) continue;
      const uint8_t p = pixels[(top + y) * w + left + x];
      for (int c = 0; c < 3; ++c) out[c] = platform::eightBitComponent(palette.rgb[3 * p + c]);
      out[3] = 255;
    }
  return picture;
}

// `picture` in the middle of a clear square of `size`: blown up by a whole
// factor when it fits, otherwise averaged over 8 x 8 samples a pixel.
std::vector<uint8_t> iconOf(const Picture& picture, int size) {
  std::vector<uint8_t> icon(size_t(size * size) * 4, 0);
  const int longest = std::max(picture.width, picture.height);
  const double scale = longest <= size ? std::max(1, size / longest) : double(size) / longest;
  const int drawnWidth = int(picture.width * scale), drawnHeight = int(picture.height * scale);
  const int left = (size - drawnWidth) / 2, top = (size - drawnHeight) / 2;
  constexpr int samples = 8;
  for (int y = 0; y < drawnHeight; ++y)
    for (int x = 0; x < drawnWidth; ++x) {
      double sum[4] = {};
      for (int sy = 0; sy < samples; ++sy)
        for (int sx = 0; sx < samples; ++sx) {
          const int px = std::min(picture.width - 1, int((x + (sx + 0.5) / samples) / scale));
          const int py = std::min(picture.height - 1, int((y + (sy + 0.5) / samples) / scale));
          const uint8_t* p = picture.at(px, py);
          for (int c = 0; c < 3; ++c) sum[c] += p[c] * p[3] / 255.0;  // weighed by how much it covers
          sum[3] += p[3];
        }
      uint8_t* out = &icon[size_t((top + y) * size + left + x) * 4];
      const double alpha = sum[3] / (samples * samples);
      out[3] = uint8_t(alpha + 0.5);
      for (int c = 0; c < 3; ++c) out[c] = alpha > 0 ? uint8_t(sum[c] / (samples * samples) * 255.0 / alpha + 0.5) : 0;
    }
  return icon;
}

}  // namespace

std::vector<uint8_t> dragonIcon(int size) {
  const Image* dragon = dragonImages[roaringDragon];
  const Picture picture = dragon ? spritePicture(*dragon, defaultPalette) : Picture{};
  if (picture.width == 0 || size < 1) return {};
  return iconOf(picture, size);
}
