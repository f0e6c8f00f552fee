// The names of the keys, as scripts and recordings write them: "Esc",
// "Right", "F10", "KP3", a single letter, digit or punctuation mark of the
// US layout, or "scan<n>" / "grey<n>" for any other set-1 scan code (grey:
// with the 224 prefix of the extended keys).
#pragma once
#include <cstdint>
#include <string>

namespace platform {

bool keyByName(const std::string& name, uint8_t& scanCode, bool& greyKey);
// The name keyByName reads back as the same key.
std::string keyName(uint8_t scanCode, bool greyKey);
// The key that types the character on the US layout (letters in either case).
bool characterKey(char c, uint8_t& scanCode);

}  // namespace platform
