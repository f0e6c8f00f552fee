/*
 * Compares indexed pictures with reviewed PNG files by the colours they show, and lays out crops
 * for those comparisons. matchesGolden turns the indices into colours through the palette with
 * indexedToRgb and reads the golden file back as RGB with readPngRgb. It keeps a -actual.png
 * beside the golden file only while the two differ. PictureSheet collects crops of 320 x 200
 * pictures through add and tiles them into one picture through pixels.
 */
#include "support/goldenPicture.h"

#include <png.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/png.h"

namespace {

std::string goldenPath(const std::string& name, const char* suffix) {
  return std::string(VELLMOR_GOLDEN_DIR) + "/" + name + suffix + ".png";
}

}  // namespace

std::vector<uint8_t> indexedToRgb(const std::vector<uint8_t>& pixels, const uint8_t* palette) {
  std::vector<uint8_t> rgb(pixels.size() * 3);
  for (size_t i = 0; i < pixels.size(); ++i)
    for (int c = 0; c < 3; ++c) rgb[3 * i + size_t(c)] = platform::eightBitComponent(palette[3 * pixels[i] + c]);
  return rgb;
}

bool readPngRgb(const std::string& path, std::vector<uint8_t>& rgb, int& width, int& height, std::string& why) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  // The simplified libpng API needs the version set before reading begins.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    why = image.message;
    return false;
  }
  // Asking for PNG_FORMAT_RGB lets libpng convert any stored format to 8-bit RGB, and a row stride
  // of 0 below means tightly packed rows.
  image.format = PNG_FORMAT_RGB;
  rgb.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    why = image.message;
    // Only the failure path frees here; on success png_image_finish_read has already released its
    // own state.
    png_image_free(&image);
    return false;
  }
  width = int(image.width);
  height = int(image.height);
  return true;
}

::testing::AssertionResult matchesGolden(const std::string& name, const std::vector<uint8_t>& pixels, int width,
                                         int height, const uint8_t* palette) {
  const std::string expectedPath = goldenPath(name, ""), actualPath = goldenPath(name, "-actual");
  const char* update = std::getenv("VELLMOR_UPDATE_GOLDEN");
  // Update mode writes the golden file without comparing and drops any stale -actual file.
  if (update && std::strcmp(update, "1") == 0) {
    std::filesystem::remove(actualPath);
    if (!platform::writeIndexedPng(expectedPath.c_str(), pixels.data(), width, height, palette))
      return ::testing::AssertionFailure() << "cannot write " << expectedPath;
    return ::testing::AssertionSuccess();
  }
  std::vector<uint8_t> expected;
  int expectedWidth = 0, expectedHeight = 0;
  std::string why;
  const bool read = readPngRgb(expectedPath, expected, expectedWidth, expectedHeight, why);
  const std::vector<uint8_t> actual = indexedToRgb(pixels, palette);
  // The size must match before the bytes count; on a match, a leftover -actual file from an
  // earlier failure is removed.
  if (read && expectedWidth == width && expectedHeight == height && expected == actual) {
    std::filesystem::remove(actualPath);
    return ::testing::AssertionSuccess();
  }
  platform::writeIndexedPng(actualPath.c_str(), pixels.data(), width, height, palette);
  auto failure = ::testing::AssertionFailure() << "picture " << name << " differs from " << expectedPath;
  if (!read) return failure << " (" << why << ")";
  if (expectedWidth != width || expectedHeight != height)
    return failure << " in size: " << width << " x " << height << ", not " << expectedWidth << " x " << expectedHeight;
  // This count runs only when the sizes match, since it walks actual and reads expected at the
  // same offsets.
  size_t differing = 0;
  for (size_t i = 0; i < actual.size(); i += 3) differing += std::memcmp(&actual[i], &expected[i], 3) != 0;
  return failure << " in " << differing << " pixels; see " << actualPath
                 << " (scripts/golden makes it the golden one once it is right)";
}

void PictureSheet::add(const uint8_t* picture, int left, int top) {
  // Crop pixels that fall outside 320 x 200 stay 0.
  std::vector<uint8_t> crop(size_t(cropWidth_ * cropHeight_), 0);
  for (int y = 0; y < cropHeight_; ++y)
    for (int x = 0; x < cropWidth_; ++x) {
      const int px = left + x, py = top + y;
      if (px >= 0 && px < 320 && py >= 0 && py < 200) crop[size_t(y * cropWidth_ + x)] = picture[py * 320 + px];
    }
  crops_.push_back(std::move(crop));
}

std::vector<uint8_t> PictureSheet::pixels() const {
  std::vector<uint8_t> sheet(size_t(width() * height()), 0);
  for (size_t i = 0; i < crops_.size(); ++i) {
    // Each cell is one pixel larger than a crop, which leaves a colour-0 line at its right and
    // bottom; with cropWidth 10 and perRow 3, crop 4 starts at left 11 in the second row.
    const int left = int(i) % perRow_ * (cropWidth_ + 1), top = int(i) / perRow_ * (cropHeight_ + 1);
    for (int y = 0; y < cropHeight_; ++y)
      std::memcpy(&sheet[size_t((top + y) * width() + left)], &crops_[i][size_t(y * cropWidth_)], size_t(cropWidth_));
  }
  return sheet;
}
