// Pictures checked against PNG files in tests/golden/ that a person has
// looked at. A picture that differs is written beside its golden file as
// <name>-actual.png; with VELLMOR_UPDATE_GOLDEN=1 in the environment
// (scripts/golden) the golden file itself is rewritten instead.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Pixels are palette indices, row after row; palette holds 6-bit components.
// The comparison is of the colours shown, as 8-bit RGB.
::testing::AssertionResult matchesGolden(const std::string& name, const std::vector<uint8_t>& pixels, int width,
                                         int height, const uint8_t* palette);

// A PNG file as 8-bit RGB, or false with the reason.
bool readPngRgb(const std::string& path, std::vector<uint8_t>& rgb, int& width, int& height, std::string& why);
// Palette indices as the 8-bit RGB they show (6-bit palette components).
std::vector<uint8_t> indexedToRgb(const std::vector<uint8_t>& pixels, const uint8_t* palette);

// Pictures side by side: equal-sized crops laid out in rows, a line of
// colour 0 between them.
class PictureSheet {
 public:
  PictureSheet(int cropWidth, int cropHeight, int perRow)
      : cropWidth_(cropWidth), cropHeight_(cropHeight), perRow_(perRow) {}
  // The rectangle at (left, top) of a 320-wide picture; outside it, colour 0.
  void add(const uint8_t* picture, int left, int top);
  int width() const { return perRow_ * (cropWidth_ + 1); }
  int height() const { return rows() * (cropHeight_ + 1); }
  std::vector<uint8_t> pixels() const;

 private:
  int rows() const { return (int(crops_.size()) + perRow_ - 1) / perRow_; }
  int cropWidth_, cropHeight_, perRow_;
  std::vector<std::vector<uint8_t>> crops_;
};
