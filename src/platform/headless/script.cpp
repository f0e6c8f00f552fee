// The headless backend's event scripts and key names.
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/headless/headless.h"
#include "platform/keyNames.h"

namespace headless {

namespace {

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
    if (!(words >> name) || !platform::keyByName(name, scan, grey)) {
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
      if (!platform::characterKey(c, scan)) {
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

namespace {

// One "<tick> <action> ..." line; tick is where it happened.
bool parseEventLine(std::istringstream& words, const std::string& when, uint32_t previous, uint32_t& tick,
                    std::string& problem) {
  std::string action;
  if (!parseTick(when, previous, tick, problem)) return false;
  if (!(words >> action)) {
    problem = "no action";
    return false;
  }
  return parseLine(words, action, tick, problem);
}

// The line without its comment, or false when nothing is left.
bool nextWords(std::istringstream& lines, std::string& line, int& number) {
  if (!std::getline(lines, line)) return false;
  ++number;
  const size_t hash = line.find('#');
  if (hash != std::string::npos) line.erase(hash);
  return true;
}

bool readFile(const char* path, std::string& text, std::string& error) {
  std::ifstream file(path);
  if (!file) {
    error = std::string("cannot read ") + path;
    return false;
  }
  std::stringstream all;
  all << file.rdbuf();
  text = all.str();
  return true;
}

// The recording's header and end lines: "version <v>", "seed <n>" and
// "end <tick> <checksum>".
enum class Stage { version, seed, events, ended };

bool parseRecordingLine(std::istringstream& words, const std::string& first, const std::string& version, Stage& stage,
                        uint32_t& previous, Recording& recording, std::string& problem) {
  std::string value, extra;
  switch (stage) {
    case Stage::version:
      if (first != "version" || !(words >> value) || words >> extra)
        problem = "a recording starts with \"version <version>\"";
      else if (value != version) problem = "recorded by version " + value + ", this is version " + version;
      else stage = Stage::seed;
      return problem.empty();
    case Stage::seed: {
      long long seed = -1;
      if (first != "seed" || !(words >> seed) || seed < 0 || seed > 0xFFFFFFFFll || words >> extra)
        problem = "the second line of a recording is \"seed <0 to 4294967295>\"";
      recording.seed = uint32_t(seed);
      stage = Stage::events;
      return problem.empty();
    }
    case Stage::events: {
      if (first != "end") {
        uint32_t tick = 0;
        if (!parseEventLine(words, first, previous, tick, problem)) return false;
        previous = tick;
        return true;
      }
      std::string tickWord, checksum;
      uint32_t tick = 0;
      if (!(words >> tickWord >> checksum) || words >> extra || !parseTick(tickWord, previous, tick, problem) ||
          checksum.size() != 8 || checksum.find_first_not_of("0123456789abcdef") != std::string::npos) {
        if (problem.empty()) problem = "the end line is \"end <tick> <checksum: 8 hex digits>\"";
        return false;
      }
      if (tick < previous) {
        problem = "the end line's tick is before the last event's";
        return false;
      }
      recording.endTick = tick;
      recording.checksum = uint32_t(std::stoul(checksum, nullptr, 16));
      stage = Stage::ended;
      return true;
    }
    case Stage::ended: problem = "a line after the end line"; return false;
  }
  return false;
}

}  // namespace

namespace {

// Every line that holds more than a comment, its first word read, to `handle`;
// stops at the first it refuses, with "line N: problem". `number` ends as the
// last line's.
template <typename Handler>
bool forEachLine(const std::string& text, std::string& error, int& number, Handler handle) {
  std::istringstream lines(text);
  number = 0;
  for (std::string line; nextWords(lines, line, number);) {
    std::istringstream words(line);
    std::string first, problem;
    if (!(words >> first)) continue;
    if (!handle(words, first, problem)) {
      error = "line " + std::to_string(number) + ": " + problem;
      return false;
    }
  }
  return true;
}

}  // namespace

bool loadScript(const std::string& text, std::string& error) {
  uint32_t previous = 0;
  int number = 0;
  return forEachLine(text, error, number,
                     [&](std::istringstream& words, const std::string& when, std::string& problem) {
                       uint32_t tick = 0;
                       if (!parseEventLine(words, when, previous, tick, problem)) return false;
                       previous = tick;
                       return true;
                     });
}

bool loadRecording(const std::string& text, const std::string& version, Recording& recording, std::string& error) {
  Stage stage = Stage::version;
  uint32_t previous = 0;
  int number = 0;
  if (!forEachLine(text, error, number, [&](std::istringstream& words, const std::string& first, std::string& problem) {
        return parseRecordingLine(words, first, version, stage, previous, recording, problem);
      }))
    return false;
  if (stage != Stage::ended) {
    error = "line " + std::to_string(number) + ": no end line, so the recording was cut short";
    return false;
  }
  return true;
}

bool loadRecordingFile(const char* path, const std::string& version, Recording& recording, std::string& error) {
  std::string text;
  return readFile(path, text, error) && loadRecording(text, version, recording, error);
}

bool loadScriptFile(const char* path, std::string& error) {
  std::string text;
  return readFile(path, text, error) && loadScript(text, error);
}

}  // namespace headless
