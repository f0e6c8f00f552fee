/*
 * Reads and writes the settings text. readSettingsText splits the text into lines numbered from 1
 * and skips blank and '#' lines. It hands each remaining line to readLine, which writes host
 * settings straight into the settings through hostSettingTable and only collects key lines.
 * bindKeyLines then binds all collected keys together, and the problems are sorted by line number.
 * settingsText writes every host setting and every action's key in the same `name = value` form.
 */
#include "flow/settingsFile.h"

#include <algorithm>

#include "flow/hostOptions.h"
#include "platform/screenshot.h"

using platform::HostSettings;
using platform::PictureFit;

namespace {

// Strips spaces, tabs and carriage returns from both ends, so a line ending in CRLF reads like one
// ending in LF. An all-blank text gives "". Example: "  volume = 5\r" becomes "volume = 5".
std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Only the exact lower-case words are accepted. On refusal `out` is not touched, so the setting
// keeps its earlier value.
bool readSwitch(const std::string& value, bool& out) {
  if (value != "on" && value != "off") return false;
  out = value == "on";
  return true;
}

// Splits at the first 'x'; "960x720" gives width "960" and height "720". Both numbers must pass
// before either is stored, so a bad height leaves the width unchanged too. The height's minimum is
// five eighths of the width's minimum, in integer division.
bool readWindow(const std::string& value, HostSettings& host) {
  const size_t x = value.find('x');
  int width = 0, height = 0;
  if (x == std::string::npos ||
      !readWholeNumber(value.substr(0, x), platform::minimumWindowSide, platform::maximumWindowSide, width) ||
      !readWholeNumber(value.substr(x + 1), platform::minimumWindowSide * 5 / 8, platform::maximumWindowSide, height))
    return false;
  host.windowWidth = width;
  host.windowHeight = height;
  return true;
}

// One setting of the host: its name, what it takes (for the message when a
// value is refused) and how it is read.
struct HostSetting {
  const char* name;
  const char* takes;
  bool (*read)(const std::string& value, HostSettings& host);
};

// clang-format off
const HostSetting hostSettingTable[] = {
    {"volume", "a whole number from 0 to 100",
     [](const std::string& v, HostSettings& h) { return readWholeNumber(v, platform::minimumVolume, platform::maximumVolume, h.volume); }},
    {"speaker", "cone or raw",
     [](const std::string& v, HostSettings& h) {
       if (v != "cone" && v != "raw") return false;
       h.rawSpeaker = v == "raw";
       return true;
     }},
    {"sound", "on or off", [](const std::string& v, HostSettings& h) { return readSwitch(v, h.soundOn); }},
    {"fullscreen", "on or off", [](const std::string& v, HostSettings& h) { return readSwitch(v, h.fullscreen); }},
    {"window", "a width and a height in pixels, as 960x720", readWindow},
    {"picture", "fill or whole-steps",
     [](const std::string& v, HostSettings& h) {
       if (v != "fill" && v != "whole-steps") return false;
       h.fit = v == "fill" ? PictureFit::fill : PictureFit::wholeSteps;
       return true;
     }},
    {"screenshot-scale", "a whole number from 1 to 8",
     [](const std::string& v, HostSettings& h) { return readWholeNumber(v, 1, platform::maxScreenshotScale, h.screenshotScale); }},
    {"controller", "on or off", [](const std::string& v, HostSettings& h) { return readSwitch(v, h.controllers); }},
};
// clang-format on

constexpr const char* keyPrefix = "key-";

// A key line, read but not yet bound: the file's keys are bound together,
// so that keys swapped between two actions are no conflict.
struct KeyLine {
  // `line` is the file's line number, used for problems found later while binding.
  int line, action;
  uint8_t key;
  std::string name, value;
};

// The action's name is what follows "key-". "none" gives key 0 without a lookup; any other value
// must be a key name.
bool readKeyLine(const std::string& name, const std::string& value, KeyLine& read, std::string& problem) {
  if (!playActionNamed(name.substr(std::string(keyPrefix).size()), read.action)) {
    problem = "no key of play is called '" + name + "'";
    return false;
  }
  read.key = 0;  // "none": the action has no key
  if (value != "none" && !playKeyByName(value, read.key)) {
    problem = name + ": no key is called '" + value + "'";
    return false;
  }
  // Kept only so that bindKeyLines can quote the line in its messages.
  read.name = name;
  read.value = value;
  return true;
}

// Splits at the first '=', so a value may itself contain '='. Key lines are only collected here;
// host settings change at once.
bool readLine(const std::string& line, int number, PlayerSettings& settings, std::vector<KeyLine>& keyLines,
              std::string& problem) {
  const size_t equals = line.find('=');
  if (equals == std::string::npos) {
    problem = "not a setting (name = value)";
    return false;
  }
  const std::string name = trimmed(line.substr(0, equals)), value = trimmed(line.substr(equals + 1));
  // A starts-with test: any name beginning with "key-" is a key line, even an unknown one.
  if (name.rfind(keyPrefix, 0) == 0) {
    KeyLine read{};
    read.line = number;
    if (!readKeyLine(name, value, read, problem)) return false;
    keyLines.push_back(read);
    return true;
  }
  for (const HostSetting& setting : hostSettingTable) {
    if (name != setting.name) continue;
    // Lines apply in file order, so a name given twice ends with its last accepted value.
    if (setting.read(value, settings.host)) return true;
    problem = name + " takes " + setting.takes + ", not '" + value + "'";
    return false;
  }
  problem = "unknown setting '" + name + "'";
  return false;
}

// The file's last word on `action` is "none".
bool namedNone(const std::vector<KeyLine>& keyLines, int action) {
  for (auto read = keyLines.rbegin(); read != keyLines.rend(); ++read)
    if (read->action == action) return read->key == 0;
  return false;
}

// The actions the file names start from no key; each line then binds its
// key in turn, refused if another action has it or it is not for binding.
// An action left without a key gets its old one back if that is free.
void bindKeyLines(const std::vector<KeyLine>& keyLines, PlayKeys& keys, std::vector<SettingsProblem>& problems) {
  // Saved so that an action left without a key can get its earlier key back.
  const PlayKeys before = keys;
  // Clearing every named action first makes swaps work. For example, with north = Down and south =
  // Up, both actions are emptied, so neither key is held when they are bound.
  for (const KeyLine& read : keyLines) keys.key[read.action] = 0;
  for (const KeyLine& read : keyLines) {
    int holder = -1;
    // A "none" line leaves its action cleared.
    if (read.key == 0) continue;
    const BindResult result = bindPlayKey(keys, read.action, read.key, holder);
    if (result == BindResult::reserved)
      problems.push_back({read.line, read.name + ": " + read.value + " is not for binding"});
    if (result == BindResult::taken)
      problems.push_back(
          {read.line, read.name + ": " + read.value + " is already " + keyPrefix + playActionRow(holder).name});
  }
  // An action whose file key was refused gets its earlier key back. The result of that bind is
  // ignored, so the action stays without a key if another action now holds it.
  for (int action = 0; action < playActionCount; ++action) {
    int holder = -1;
    if (keys.key[action] == 0 && !namedNone(keyLines, action)) bindPlayKey(keys, action, before.key[action], holder);
  }
}

const char* onOff(bool on) { return on ? "on" : "off"; }

}  // namespace

// A last line without '\n' is still read. Binding problems are added after all parsing problems.
std::vector<SettingsProblem> readSettingsText(const std::string& text, PlayerSettings& settings) {
  std::vector<SettingsProblem> problems;
  std::vector<KeyLine> keyLines;
  size_t start = 0;
  for (int number = 1; start < text.size(); ++number) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = trimmed(text.substr(start, end - start));
    // Past the last '\n' this passes text.size() and ends the loop.
    start = end + 1;
    if (line.empty() || line[0] == '#') continue;
    std::string problem;
    if (!readLine(line, number, settings, keyLines, problem)) problems.push_back({number, problem});
  }
  bindKeyLines(keyLines, settings.keys, problems);
  // The stable sort puts binding problems back among the others in line order, and keeps the order
  // of problems on the same line.
  std::stable_sort(problems.begin(), problems.end(),
                   [](const SettingsProblem& a, const SettingsProblem& b) { return a.line < b.line; });
  return problems;
}

// Starts with a header comment, then writes each host setting under a comment saying what it
// takes.
std::string settingsText(const PlayerSettings& settings) {
  const HostSettings& h = settings.host;
  std::string text =
      "# Vellmor's settings, written by the game when they change in it (O in the\n"
      "# main menu, F11 in play). Lines are `name = value`; lines starting with #\n"
      "# are comments. Options on the command line win over this file for one run\n"
      "# and are not written here.\n\n";
  text += "# The speaker's loudness, 0-100 (50: as the game was made).\n";
  text += "volume = " + std::to_string(h.volume) + "\n";
  text += "# cone: softened as a speaker's cone did; raw: the bare square wave.\n";
  text += std::string("speaker = ") + (h.rawSpeaker ? "raw" : "cone") + "\n";
  text += "# The game's sounds at the start, on or off (F2 in play).\n";
  text += std::string("sound = ") + onOff(h.soundOn) + "\n";
  text += "# Full screen, on or off (Alt+Enter).\n";
  text += std::string("fullscreen = ") + onOff(h.fullscreen) + "\n";
  text += "# The window's width and height in pixels, when not full screen.\n";
  text += "window = " + std::to_string(h.windowWidth) + "x" + std::to_string(h.windowHeight) + "\n";
  text += "# fill: as large as the window allows; whole-steps: only whole-number\n# enlargements, black around.\n";
  text += std::string("picture = ") + (h.fit == PictureFit::fill ? "fill" : "whole-steps") + "\n";
  text += "# F12's screenshots at 320*N x 240*N, 1-8 (1: the bare 320 x 200).\n";
  text += "screenshot-scale = " + std::to_string(h.screenshotScale) + "\n";
  text += "# Game controllers steer and press keys, on or off.\n";
  text += std::string("controller = ") + onOff(h.controllers) + "\n\n";
  text +=
      "# The keys of play, by the name on the key: a letter as printed on the key\n"
      "# in your layout, Space, Enter, Tab, Backspace, F1-F10, KP5, ...; the arrows,\n"
      "# Home, End, PgUp, PgDn, Insert and Delete stand for the keypad's keys too.\n"
      "# Esc always asks to quit, F11 opens the settings, F12 takes a screenshot;\n"
      "# none: the action has no key.\n";
  // One key line per action, in action order, naming each key with playKeyName.
  for (int action = 0; action < playActionCount; ++action)
    text += std::string(keyPrefix) + playActionRow(action).name + " = " + playKeyName(settings.keys.key[action]) + "\n";
  return text;
}
