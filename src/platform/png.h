// Writing a 320 x 200 picture of palette indices as an indexed PNG file.
#pragma once
#include <cstdint>

namespace platform {

// `palette` holds 6-bit components, brought to 8 bits as round(v * 255 / 63).
// `path` is a host path. False if the file could not be written.
bool writeIndexedPng(const char* path, const uint8_t* pixels, int width, int height, const uint8_t palette[768]);
// 8-bit red, green, blue and alpha per pixel, row after row.
bool writeRgbaPng(const char* path, const uint8_t* rgba, int width, int height);

// A 6-bit colour component as 8 bits: round(v * 255 / 63).
constexpr uint8_t eightBitComponent(uint8_t sixBit) { return uint8_t(((sixBit & 63) * 255 * 2 + 63) / 126); }

}  // namespace platform
