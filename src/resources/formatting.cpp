/*
 * Converts numbers and bytes to Text, changes the case of ASCII letters, pads with blanks, and
 * drains pending keys.
 */
#include "resources/formatting.h"

#include "platform/keyboard.h"

Text intToText(int32_t number) {
  char digits[12];
  int at = 11;
  digits[at] = 0;
  // Using 64 bits lets INT32_MIN be negated without overflow. For example, -42 writes "42"
  // backwards and then the '-' sign.
  int64_t rest = number < 0 ? -int64_t(number) : int64_t(number);
  do {
    digits[--at] = char('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (number < 0) digits[--at] = '-';
  return Text(digits + at);
}

// Only the 26 unaccented letters change case; codes above 127 never do.
Text upperCase(const Text& text) {
  Text result = text;
  for (int i = 0; i < result.length; ++i)
    if (result.chars[i] >= 'a' && result.chars[i] <= 'z') result.chars[i] = char(result.chars[i] - 'a' + 'A');
  return result;
}

char lowerCase(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

Text blanks(int count) {
  Text result;
  // The count is clamped to 0..255, the range a Text can hold.
  result.length = uint8_t(count < 0 ? 0 : count > 255 ? 255 : count);
  for (int i = 0; i < result.length; ++i) result.chars[i] = ' ';
  result.chars[result.length] = 0;
  return result;
}

Text hexDigit(uint8_t value) {
  // A value above 15 gives 'X'.
  const char digit[2] = {value < 10 ? char('0' + value) : value < 16 ? char('A' + value - 10) : 'X', 0};
  return Text(digit);
}

Text hexByte(uint8_t value) { return hexDigit(value >> 4) + hexDigit(value & 15); }

void flushKeys() {
  while (platform::keyWaiting()) platform::readKey();
}
