// Numbers and bytes as text, upper and lower case, and emptying the keyboard
// queue.
#pragma once
#include <cstdint>

#include "resources/text.h"

Text intToText(int32_t number);
Text upperCase(const Text& text);
Text blanks(int count);
Text hexDigit(uint8_t value);
Text hexByte(uint8_t value);
char lowerCase(char c);
void flushKeys();
