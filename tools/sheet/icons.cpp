#include "sheet/icons.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "platform/png.h"
#include "render/images.h"
#include "render/palettes.h"
#include "resources/archive.h"
#include "sheet/sheet.h"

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

// The dragon from the data's pictures, or false with the reason.
bool dragonPicture(const std::string& dataDir, Picture& picture, std::string& error) {
  if (!loadSheetData(dataDir, error)) return false;
  closeArchive(gameArchive);
  const Image* dragon = dragonImages[roaringDragon];
  picture = dragon ? spritePicture(*dragon, defaultPalette) : Picture{};
  if (picture.width == 0) {
    error = dataDir + "/VELLMOR.IMG: the dragon's picture is missing";
    return false;
  }
  return true;
}

bool writeIcon(const std::filesystem::path& path, const Picture& picture, int size, std::vector<std::string>& written,
               std::string& error) {
  std::error_code failed;
  std::filesystem::create_directories(path.parent_path(), failed);
  const std::vector<uint8_t> icon = iconOf(picture, size);
  if (failed || !platform::writeRgbaPng(path.string().c_str(), icon.data(), size, size)) {
    error = path.string() + ": cannot be written";
    return false;
  }
  written.push_back(path.string());
  return true;
}

}  // namespace

bool writeIcons(const std::string& dataDir, const std::string& outDir, std::vector<std::string>& written,
                std::string& error) {
  Picture picture;
  if (!dragonPicture(dataDir, picture, error)) return false;
  for (int size : iconSizes) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    if (!writeIcon(std::filesystem::path(outDir) / name / "apps" / "vellmor.png", picture, size, written, error))
      return false;
  }
  return true;
}

bool writeWebIcons(const std::string& dataDir, const std::string& outDir, std::vector<std::string>& written,
                   std::string& error) {
  Picture picture;
  if (!dragonPicture(dataDir, picture, error)) return false;
  for (int size : webIconSizes) {
    const std::string name = "vellmor-" + std::to_string(size) + ".png";
    if (!writeIcon(std::filesystem::path(outDir) / name, picture, size, written, error)) return false;
  }
  return true;
}
