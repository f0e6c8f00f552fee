// The headless backend's event scripts and key names.
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/headless/headless.h"

namespace headless {

namespace {

struct NamedKey {
  const char* name;
  uint8_t scanCode;
  bool grey;
};

// Grouped as on the keyboard.
// clang-format off
constexpr NamedKey namedKeys[] = {
    {"Esc", 1, false},      {"Minus", 12, false},   {"Equals", 13, false}, {"Backspace", 14, false},
    {"Tab", 15, false},     {"Enter", 28, false},   {"Ctrl", 29, false},   {"LShift", 42, false},
    {"RShift", 54, false},  {"Alt", 56, false},     {"Space", 57, false},  {"CapsLock", 58, false},
    {"NumLock", 69, false}, {"ScrollLock", 70, false},
    {"KP7", 71, false}, {"KP8", 72, false}, {"KP9", 73, false}, {"KPMinus", 74, false},
    {"KP4", 75, false}, {"KP5", 76, false}, {"KP6", 77, false}, {"KPPlus", 78, false},
    {"KP1", 79, false}, {"KP2", 80, false}, {"KP3", 81, false}, {"KP0", 82, false},
    {"KPDot", 83, false},
    {"Home", 71, true}, {"Up", 72, true},   {"PgUp", 73, true},   {"Left", 75, true},
    {"Right", 77, true}, {"End", 79, true}, {"Down", 80, true},   {"PgDn", 81, true},
    {"Insert", 82, true}, {"Delete", 83, true}, {"KPEnter", 28, true},
    {"F11", 87, false}, {"F12", 88, false},
};
// clang-format on

// Letters, digits and punctuation on the US layout, for "type" and single
// character key names.
constexpr char rowLetters[] = "qwertyuiop";  // 16..25
constexpr char homeLetters[] = "asdfghjkl";  // 30..38
constexpr char bottomLetters[] = "zxcvbnm";  // 44..50

bool equalsIgnoringCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return i == a.size() && !b[i];
}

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
  return inRow(rowLetters, 16) || inRow(homeLetters, 30) || inRow(bottomLetters, 44) || inRow("-=", 12) ||
         inRow("[]", 26) || inRow(";'`", 39) || inRow("\\", 43) || inRow(",./", 51);
}

// Events may lie up to about two months of play ahead; later ticks are a
// mistake, and keeping them small lets the run's end limit never wrap.
bool withinScript(uint64_t tick, std::string& problem) {
  if (tick <= maxScriptTick) return true;
  problem = "tick " + std::to_string(tick) + " is beyond the last allowed, " + std::to_string(maxScriptTick);
  return false;
}

bool parseTick(const std::string& word, uint32_t previous, uint32_t& tick, std::string& problem) {
  const bool relative = !word.empty() && word[0] == '+';
  const std::string digits = relative ? word.substr(1) : word;
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) {
    problem = "bad tick '" + word + "'";
    return false;
  }
  const uint64_t at = std::stoull(digits) + (relative ? previous : 0);
  if (!withinScript(at, problem)) return false;
  tick = uint32_t(at);
  return true;
}

// A whole number within [low, high], and nothing else in the word.
bool readNumber(std::istringstream& words, long low, long high, long& value) {
  std::string word;
  if (!(words >> word) || word.size() > 6) return false;
  size_t used = 0;
  try {
    value = std::stol(word, &used);
  } catch (const std::exception&) {
    return false;
  }
  return used == word.size() && value >= low && value <= high;
}

bool parseLine(std::istringstream& words, const std::string& action, uint32_t tick, std::string& problem) {
  if (action == "press" || action == "release" || action == "tap") {
    std::string name;
    uint8_t scan = 0;
    bool grey = false;
    if (!(words >> name) || !keyByName(name, scan, grey)) {
      problem = "unknown key '" + name + "'";
      return false;
    }
    if (action == "tap" && !withinScript(uint64_t(tick) + 1, problem)) return false;
    if (action != "release") scheduleKey(tick, scan, grey, false);
    if (action != "press") scheduleKey(action == "tap" ? tick + 1 : tick, scan, grey, true);
    return true;
  }
  if (action == "type") {
    std::string text;
    std::getline(words >> std::ws, text);
    if (!withinScript(uint64_t(tick) + 2 * text.size(), problem)) return false;
    for (char c : text) {
      uint8_t scan = 0;
      if (!characterKey(c, scan)) {
        problem = std::string("cannot type '") + c + "'";
        return false;
      }
      scheduleKey(tick, scan, false, false);
      scheduleKey(tick + 1, scan, false, true);
      tick += 2;
    }
    return true;
  }
  if (action == "mouse") {
    long x = 0, y = 0;
    if (!readNumber(words, 0, 319, x) || !readNumber(words, 0, 199, y)) {
      problem = "mouse needs x from 0 to 319 and y from 0 to 199";
      return false;
    }
    uint16_t buttons = 0;
    for (std::string button; words >> button;) {
      if (button == "left") buttons |= 1;
      else if (button == "right") buttons |= 2;
      else if (button == "middle") buttons |= 4;
      else {
        problem = "unknown button '" + button + "'";
        return false;
      }
    }
    scheduleMouse(tick, int(x), int(y), buttons);
    return true;
  }
  if (action == "close") {
    scheduleClose(tick);
    return true;
  }
  if (action == "shot") {
    std::string path;
    if (!(words >> path)) {
      problem = "shot needs a file name";
      return false;
    }
    scheduleCapture(tick, path);
    return true;
  }
  problem = "unknown action '" + action + "'";
  return false;
}

}  // namespace

bool keyByName(const std::string& name, uint8_t& scanCode, bool& greyKey) {
  greyKey = false;
  for (const NamedKey& key : namedKeys) {
    if (equalsIgnoringCase(name, key.name)) {
      scanCode = key.scanCode;
      greyKey = key.grey;
      return true;
    }
  }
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
  return false;
}

bool loadScript(const std::string& text, std::string& error) {
  std::istringstream lines(text);
  uint32_t previous = 0;
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string when, action, problem;
    if (!(words >> when)) continue;
    uint32_t tick = 0;
    if (parseTick(when, previous, tick, problem)) {
      if (!(words >> action)) problem = "no action";
      else parseLine(words, action, tick, problem);
    }
    if (!problem.empty()) {
      error = "line " + std::to_string(number) + ": " + problem;
      return false;
    }
    previous = tick;
  }
  return true;
}

bool loadScriptFile(const char* path, std::string& error) {
  std::ifstream file(path);
  if (!file) {
    error = std::string("cannot read ") + path;
    return false;
  }
  std::stringstream text;
  text << file.rdbuf();
  return loadScript(text.str(), error);
}

}  // namespace headless
