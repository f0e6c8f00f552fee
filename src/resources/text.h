// The game's text: a counted string of 8-bit character codes, at most 255
// characters, kept with a terminating zero so it can go to the console as is.
#pragma once
#include <cstdint>
#include <cstring>

struct Text {
  uint8_t length = 0;
  char chars[256] = {};

  Text() = default;
  Text(const char* text) {  // NOLINT: literals are texts
    const size_t n = text ? std::strlen(text) : 0;
    length = uint8_t(n > 255 ? 255 : n);
    std::memcpy(chars, text, length);
    chars[length] = 0;
  }

  // The first `count` bytes (at most 255), zeros included.
  Text(const void* bytes, int count) {
    length = uint8_t(count < 0 ? 0 : count > 255 ? 255 : count);
    std::memcpy(chars, bytes, length);
    chars[length] = 0;
  }

  const char* c_str() const { return chars; }
  uint8_t operator[](int i) const { return uint8_t(chars[i]); }

  // Appends, cutting the result at 255 characters.
  Text& operator+=(const Text& more) {
    const int room = 255 - length;
    const int n = more.length < room ? more.length : room;
    std::memcpy(chars + length, more.chars, size_t(n));
    length = uint8_t(length + n);
    chars[length] = 0;
    return *this;
  }
};

inline Text operator+(Text left, const Text& right) { return left += right; }

inline bool operator==(const Text& a, const Text& b) {
  return a.length == b.length && std::memcmp(a.chars, b.chars, a.length) == 0;
}
