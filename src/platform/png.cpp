/*
 * Writes PNG files through libpng with one shared routine. writePng opens the file, sets an 8-bit,
 * non-interlaced header of the given colour type, and lets a callback add header chunks. It then
 * writes each row from a packed buffer. writeIndexedPng adds a 256-colour palette widened from
 * 6-bit components, and writeRgbaPng adds nothing, with four bytes a pixel.
 */
#include "platform/png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace platform {

namespace {

// One PNG file of `colourType`, its header extras set by `describe`, each
// row `rowBytes` long.
template <typename Describe>
bool writePng(const char* path, const uint8_t* rows, int width, int height, int colourType, size_t rowBytes,
              Describe describe) {
  FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool written = false;
  // libpng reports errors by longjmp to png_jmpbuf. setjmp then returns nonzero, written stays
  // false, and control falls through to the cleanup below.
  if (info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // This must come after the header and before png_write_info, so the palette chunk is part of
    // what gets written.
    describe(png, info);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, const_cast<png_bytep>(rows + size_t(y) * rowBytes));
    png_write_end(png, nullptr);
    written = true;
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  // The close is checked too, so data that fails to reach the disk still gives false.
  return std::fclose(file) == 0 && written;
}

}  // namespace

bool writeIndexedPng(const char* path, const uint8_t* pixels, int width, int height, const uint8_t palette[768]) {
  return writePng(path, pixels, width, height, PNG_COLOR_TYPE_PALETTE, size_t(width),
                  [palette](png_structp png, png_infop info) {
                    png_color colours[256];
                    for (int i = 0; i < 256; ++i) {
                      colours[i].red = eightBitComponent(palette[3 * i]);
                      colours[i].green = eightBitComponent(palette[3 * i + 1]);
                      colours[i].blue = eightBitComponent(palette[3 * i + 2]);
                    }
                    png_set_PLTE(png, info, colours, 256);
                  });
}

bool writeRgbaPng(const char* path, const uint8_t* rgba, int width, int height) {
  return writePng(path, rgba, width, height, PNG_COLOR_TYPE_RGBA, size_t(width) * 4, [](png_structp, png_infop) {});
}

}  // namespace platform
