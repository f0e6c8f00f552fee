// PNG files in the browser, where there is no libpng: the same pictures,
// their image data in deflate's stored (uncompressed) blocks, which every
// PNG reader takes. Screenshots and scripted captures land in the page's
// files, from where the page or a test reads them.
#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "platform/png.h"

namespace platform {
namespace {

// Writes PNG files with uncompressed image data. writePng assembles the whole file in memory: the
// signature, an IHDR chunk (8 bits per sample, the given colour type), an optional PLTE chunk, one
// IDAT chunk holding storedRows' zlib stream, and IEND. It then writes the buffer in one go. chunk
// frames each part with its length and CRC-32. writeIndexedPng passes one byte per pixel with a
// converted palette (colour type 3); writeRgbaPng passes four bytes per pixel (colour type 6).
uint32_t crc32(const uint8_t* bytes, size_t count, uint32_t crc = 0) {
  // The 256-entry lookup table for the reflected polynomial is built once, on the first call.
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  // Inverting on entry and exit lets a previous result be passed back in to continue the CRC over
  // more bytes.
  crc = ~crc;
  for (size_t i = 0; i < count; ++i) crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void putBigEndian(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

void chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
  putBigEndian(out, uint32_t(data.size()));
  // The CRC covers the chunk's type and data, not its length.
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  putBigEndian(out, crc32(&out[start], out.size() - start));
}

// A zlib stream of stored blocks: each row behind its filter byte (none).
std::vector<uint8_t> storedRows(const uint8_t* rows, int height, size_t rowBytes) {
  std::vector<uint8_t> raw;
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), rows + size_t(y) * rowBytes, rows + size_t(y + 1) * rowBytes);
  }
  // The zlib header for deflate with a 32K window; 0x7801 is a multiple of 31, as the header check
  // requires.
  std::vector<uint8_t> z{0x78, 0x01};
  uint32_t a = 1, b = 0;  // Adler-32
  for (uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  size_t at = 0;
  do {
    // A stored block's length is 16 bits, so it holds at most 65535 bytes. For example, 200000 raw
    // bytes become blocks of 65535, 65535, 65535 and 3395, with only the last one marked final.
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    z.push_back(at + n == raw.size() ? 1 : 0);
    z.push_back(uint8_t(n));
    z.push_back(uint8_t(n >> 8));
    // NLEN, the one's complement of the length, in little-endian order.
    z.push_back(uint8_t(~n));
    z.push_back(uint8_t(~n >> 8));
    z.insert(z.end(), raw.begin() + long(at), raw.begin() + long(at + n));
    at += n;
  } while (at < raw.size());
  putBigEndian(z, b << 16 | a);
  return z;
}

bool writePng(const char* path, const uint8_t* rows, int width, int height, uint8_t colourType, size_t rowBytes,
              const std::vector<uint8_t>& palette) {
  if (width < 1 || height < 1) return false;
  std::vector<uint8_t> file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  putBigEndian(header, uint32_t(width));
  putBigEndian(header, uint32_t(height));
  header.insert(header.end(), {8, colourType, 0, 0, 0});
  chunk(file, "IHDR", header);
  if (!palette.empty()) chunk(file, "PLTE", palette);
  chunk(file, "IDAT", storedRows(rows, height, rowBytes));
  chunk(file, "IEND", {});
  std::FILE* out = std::fopen(path, "wb");
  if (!out) return false;
  const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  // A buffered write can still fail at close, so fclose's result counts too.
  return std::fclose(out) == 0 && written;
}

}  // namespace

bool writeIndexedPng(const char* path, const uint8_t* pixels, int width, int height, const uint8_t palette[768]) {
  std::vector<uint8_t> colours(768);
  for (int i = 0; i < 768; ++i) colours[size_t(i)] = eightBitComponent(palette[i]);
  return writePng(path, pixels, width, height, 3, size_t(width), colours);
}

bool writeRgbaPng(const char* path, const uint8_t* rgba, int width, int height) {
  return writePng(path, rgba, width, height, 6, size_t(width) * 4, {});
}

}  // namespace platform
