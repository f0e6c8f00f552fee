/*
 * Translates between key names and set-1 scan codes both ways. keyByName tries the table of named
 * keys, then "F1" to "F10", then a single US-layout character through characterKey, and last the
 * numbered "scan<n>"/"grey<n>" form. keyName walks the same steps in the same order, so its output
 * parses back to the same code and grey flag. Table names match in any case.
 */
#include "platform/keyNames.h"

#include <cctype>

#include "platform/scanCodes.h"

namespace platform {

namespace {

// One table row. Grey marks the extended twin that shares a keypad key's scan code, so a key is
// identified by the pair of scanCode and grey.
struct NamedKey {
  const char* name;
  uint8_t scanCode;
  bool grey;
};

// Grouped as on the keyboard.
// clang-format off
constexpr NamedKey namedKeys[] = {
    {"Esc", scanEsc, false},      {"Minus", scanMinus, false},   {"Equals", scanEquals, false},
    {"Backspace", scanBackspace, false}, {"Tab", scanTab, false}, {"Enter", scanEnter, false},
    {"Ctrl", scanCtrl, false},    {"LShift", scanLeftShift, false}, {"RShift", scanRightShift, false},
    {"Alt", scanAlt, false},      {"Space", scanSpace, false},   {"CapsLock", scanCapsLock, false},
    {"NumLock", scanNumLock, false}, {"ScrollLock", scanScrollLock, false},
    {"KP7", scanKeypad7, false}, {"KP8", scanKeypad8, false}, {"KP9", scanKeypad9, false},
    {"KPMinus", scanKeypadMinus, false}, {"KP4", scanKeypad4, false}, {"KP5", scanKeypad5, false},
    {"KP6", scanKeypad6, false}, {"KPPlus", scanKeypadPlus, false}, {"KP1", scanKeypad1, false},
    {"KP2", scanKeypad2, false}, {"KP3", scanKeypad3, false}, {"KP0", scanKeypad0, false},
    {"KPDot", scanKeypadDot, false},
    {"Home", scanKeypad7, true}, {"Up", scanKeypad8, true}, {"PgUp", scanKeypad9, true},
    {"Left", scanKeypad4, true}, {"Right", scanKeypad6, true}, {"End", scanKeypad1, true},
    {"Down", scanKeypad2, true}, {"PgDn", scanKeypad3, true}, {"Insert", scanKeypad0, true},
    {"Delete", scanKeypadDot, true}, {"KPEnter", scanEnter, true},
    {"F11", scanF11, false}, {"F12", scanF12, false},
};
// clang-format on

// Letters, digits and punctuation on the US layout.
constexpr char rowLetters[] = "qwertyuiop";  // 16..25
constexpr char homeLetters[] = "asdfghjkl";  // 30..38
constexpr char bottomLetters[] = "zxcvbnm";  // 44..50

// Lengths must match too: the loop stops at the shorter string, and it is a match only when both
// ended together, so "Up" never matches "UpX".
bool equalsIgnoringCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return i == a.size() && !b[i];
}

// "scan<n>" or "grey<n>", n from 1 to 127.
bool numberedKey(const std::string& name, uint8_t& scanCode, bool& greyKey) {
  // The prefix test is case-sensitive, unlike the table names. At most three digits keep stoi in
  // range, and "scan0" or "scan128" fail the 1 to 127 check.
  const bool grey = name.rfind("grey", 0) == 0, plain = name.rfind("scan", 0) == 0;
  const std::string digits = name.size() > 4 ? name.substr(4) : "";
  if (!(grey || plain) || digits.empty() || digits.size() > 3 ||
      digits.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const int n = std::stoi(digits);
  if (n < 1 || n > 127) return false;
  scanCode = uint8_t(n);
  greyKey = grey;
  return true;
}

}  // namespace

bool characterKey(char c, uint8_t& scanCode) {
  c = char(std::tolower(static_cast<unsigned char>(c)));
  auto inRow = [&](const char* row, uint8_t first) {
    for (int i = 0; row[i]; ++i)
      if (row[i] == c) {
        scanCode = uint8_t(first + i);
        return true;
      }
    return false;
  };
  // The digits' row starts at 2: '3' gives 2 + 2 = 4, and '0' ends the row at 11.
  if (c >= '1' && c <= '9') {
    scanCode = uint8_t(2 + c - '1');
    return true;
  }
  if (c == '0') {
    scanCode = 11;
    return true;
  }
  if (c == ' ') {
    scanCode = 57;
    return true;
  }
  // Each row string counts up from its first code: "[]" gives 26 and 27, and ",./" gives 51 to 53.
  // Characters in no row return false.
  return inRow(rowLetters, 16) || inRow(homeLetters, 30) || inRow(bottomLetters, 44) || inRow("-=", 12) ||
         inRow("[]", 26) || inRow(";'`", 39) || inRow("\\", 43) || inRow(",./", 51);
}

bool keyByName(const std::string& name, uint8_t& scanCode, bool& greyKey) {
  greyKey = false;
  for (const NamedKey& key : namedKeys) {
    if (equalsIgnoringCase(name, key.name)) {
      scanCode = key.scanCode;
      greyKey = key.grey;
      return true;
    }
  }
  // F11 and F12 are already in the table, so this covers one or two digits: "F5" gives 58 + 5 =
  // 63, while "F0" falls through and fails.
  if ((name.size() == 2 || name.size() == 3) && (name[0] == 'F' || name[0] == 'f')) {
    const std::string digits = name.substr(1);
    if (digits.find_first_not_of("0123456789") == std::string::npos) {
      const int n = std::stoi(digits);
      if (n >= 1 && n <= 10) {
        scanCode = uint8_t(58 + n);
        return true;
      }
    }
  }
  if (name.size() == 1) return characterKey(name[0], scanCode);
  return numberedKey(name, scanCode, greyKey);
}

std::string keyName(uint8_t scanCode, bool greyKey) {
  // The release bit is dropped, so a release byte gets its key's name.
  scanCode &= 0x7F;
  for (const NamedKey& key : namedKeys)
    if (key.scanCode == scanCode && key.grey == greyKey) return key.name;
  std::string name;
  if (!greyKey && scanCode >= 59 && scanCode <= 68) return name.append("F").append(std::to_string(scanCode - 58));
  // Tries every printable character except capitals and returns the first whose key matches, so
  // scan 17 is named "w".
  if (!greyKey)
    for (int c = 33; c < 127; ++c) {
      uint8_t code = 0;
      if (!std::isupper(c) && characterKey(char(c), code) && code == scanCode) return std::string(1, char(c));
    }
  return name.append(greyKey ? "grey" : "scan").append(std::to_string(scanCode));
}

}  // namespace platform
