/*
 * Reads the command line against one table of options. Each entry holds a name, a value
 * placeholder, a help line, the wording for a bad value and an apply function that writes into
 * HostOptions. readHostArguments walks argv once, taking the next argument as the value where one
 * is needed, and stops at the first unknown option or refused value. parseHostOptions then refuses
 * conflicting combinations. hostUsage and hostHelp build their text from the same table, so an
 * entry added there appears in the parser and in both texts.
 */
#include "flow/hostOptions.h"

#include <algorithm>
#include <cstdlib>

#include "platform/screenshot.h"

namespace {

// Accepts only a non-empty run of decimal digits no longer than `digits`, so signs, spaces and
// letters are refused. Any cap up to 19 digits keeps the value inside unsigned long long, so
// strtoull needs no error check.
bool readWhole(const char* text, size_t digits, unsigned long long& value) {
  const std::string word = text;
  if (word.empty() || word.size() > digits || word.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::strtoull(word.c_str(), nullptr, 10);
  return true;
}

bool readFileName(const char* text, std::string& out) {
  // Only emptiness is checked; whether the file can be opened is left to its user.
  out = text;
  return !out.empty();  // an empty name is no file: refused, not ignored
}

// clang-format off
// Every option: its name, the value it takes, its line in --help (a "\n"
// goes on indented) and what it does to the options. A flag's `apply` gets
// nullptr. README's options table and the man page's OPTIONS name exactly
// these (a test checks it).
const HostOption optionTable[] = {
    {"--fullscreen", nullptr, "start full screen (Alt+Enter switches)", nullptr,
     [](HostOptions& o, const char*) { o.settings.fullscreen = true; return true; }},
    {"--scale", "N", "a window of 320*N x 240*N pixels (1-16; default: as last left, 3 at first)",
     "a whole number from 1 to 16",
     [](HostOptions& o, const char* v) {
       int scale = 0;
       // On a refused value the window size keeps its earlier setting. --scale 3 gives 960 x 720.
       if (!readWholeNumber(v, 1, 16, scale)) return false;
       o.settings.windowWidth = 320 * scale;
       o.settings.windowHeight = 240 * scale;
       return true;
     }},
    {"--mute", nullptr, "no sound device", nullptr,
     [](HostOptions& o, const char*) { o.mute = true; return true; }},
    {"--volume", "N", "the speaker's loudness, 0-100 (default: as last set, 50 at first)", "a whole number from 0 to 100",
     [](HostOptions& o, const char* v) { return readWholeNumber(v, platform::minimumVolume, platform::maximumVolume, o.settings.volume); }},
    {"--speaker", "cone|raw", "raw: the bare square wave (default cone: softened as a speaker's cone did)",
     "cone or raw",
     [](HostOptions& o, const char* v) {
       // raw sets rawSpeaker and cone clears it. Any other word is refused, after also leaving
       // rawSpeaker false.
       o.settings.rawSpeaker = std::string(v) == "raw";
       return o.settings.rawSpeaker || std::string(v) == "cone";
     }},
    {"--no-gamepad", nullptr,
     "leave game controllers alone (by default the d-pad and left stick\n"
     "steer, A drops, B and Back quit, Start pauses; A and B answer dialogs)", nullptr,
     [](HostOptions& o, const char*) { o.settings.controllers = false; return true; }},
    {"--data", "DIR", "look for the data files in DIR too", "a folder",
     [](HostOptions& o, const char* v) { o.data = v; return true; }},
    {"--screenshot-scale", "N", "F12's screenshots 320*N x 240*N (1-8; 1: 320 x 200)", "a whole number from 1 to 8",
     [](HostOptions& o, const char* v) { return readWholeNumber(v, 1, platform::maxScreenshotScale, o.settings.screenshotScale); }},
    {"--seed", "N", "start the random numbers from N", "a whole number from 0 to 4294967295",
     [](HostOptions& o, const char* v) {
       unsigned long long value = 0;
       // Ten digits reach 9999999999, past 32 bits, so the explicit bound keeps the seed within
       // uint32_t. seeded is set only when both checks pass, and parseHostOptions relies on it.
       o.seeded = readWhole(v, 10, value) && value <= 0xFFFFFFFFull;
       o.seed = uint32_t(value);
       return o.seeded;
     }},
    {"--record", "FILE", "write every input event to FILE, as a recording", "a file name",
     [](HostOptions& o, const char* v) { return readFileName(v, o.record); }},
    {"--replay", "FILE", "play a recording back, then say whether it ended as recorded", "a file name",
     [](HostOptions& o, const char* v) { return readFileName(v, o.replay); }},
    {"--final-state", "FILE", "at the end, write the world to FILE as a saved game", "a file name",
     [](HostOptions& o, const char* v) { return readFileName(v, o.finalState); }},
    {"--config", "FILE", "read and keep the settings in FILE (default: vellmor.conf in\n"
     "$XDG_CONFIG_HOME/vellmor/, or ~/.config/vellmor/)", "a file name",
     [](HostOptions& o, const char* v) { return readFileName(v, o.config); }},
    {"--no-config", nullptr, "no settings file: the defaults and these options, nothing kept", nullptr,
     [](HostOptions& o, const char*) { o.noConfig = true; return true; }},
    {"--headless", nullptr, "no window and no sound, a virtual clock (tests, tools)", nullptr,
     [](HostOptions& o, const char*) { o.headless = true; return true; }},
    {"--script", "FILE", "with --headless: key and mouse events by clock tick", "a file name",
     [](HostOptions& o, const char* v) { return readFileName(v, o.script); }},
    {"--help", nullptr, "say so and stop", nullptr,
     [](HostOptions& o, const char*) { o.help = true; return true; }},
    {"--version", nullptr, "say so and stop", nullptr,
     [](HostOptions& o, const char*) { o.version = true; return true; }},
};
// clang-format on

const char* const aboutFiles =
    "Files: the data files VELLMOR.IDF, VELLMOR.IMG and VELLMOR.TXT are looked for in\n"
    "the current folder, then in --data DIR (or $VELLMOR_DATA), then in the installed\n"
    "data folder (share/vellmor beside the program's bin/), then in data/ beside the\n"
    "program (a build). The saved game VELLMOR.SAV stays in the current folder when\n"
    "the game was started from its data and may write there; otherwise it goes to\n"
    "$XDG_DATA_HOME/vellmor/ (~/.local/share/vellmor/ by default). F12 writes a\n"
    "screenshot into screenshots/ beside the saved game. The settings (O in the main\n"
    "menu, F11 in play) are kept in $XDG_CONFIG_HOME/vellmor/vellmor.conf\n"
    "(~/.config/vellmor/vellmor.conf by default); the options above win over them for\n"
    "one run. --headless and --replay runs read and keep none unless --config names one.\n"
    "\n"
    "Exit codes: 0 the game ended, 1 it could not start, 2 bad options or a bad\n"
    "script or recording, 3 a headless script left the game waiting, 4 a replay\n"
    "did not end as recorded, 5 the game ended but a recording, a scripted\n"
    "screenshot or the final state could not be written whole.";

const HostOption* optionNamed(const std::string& name) {
  for (const HostOption& option : optionTable)
    if (name == option.name) return &option;
  // An unknown name gives nullptr, except "-h", which is looked up again as "--help".
  return name == "-h" ? optionNamed("--help") : nullptr;
}

std::string withValue(const HostOption& option) {
  // A flag's name stands alone; an option with a value shows its placeholder after a space, as in
  // "--scale N".
  return option.value ? std::string(option.name) + " " + option.value : option.name;
}

}  // namespace

std::span<const HostOption> hostOptionTable() { return optionTable; }

bool readWholeNumber(const std::string& text, int low, int high, int& out) {
  unsigned long long value = 0;
  // The digit cap is the length of `high`. With 1 to 16, "007" is refused at three digits though
  // it means 7, while "0" parses and then fails the low bound.
  if (!readWhole(text.c_str(), std::to_string(high).size(), value) || value < unsigned(low) || value > unsigned(high))
    return false;
  out = int(value);
  return true;
}

std::string hostUsage() {
  const std::string indent(14, ' ');  // under "vellmor"'s end
  std::string usage = "usage: vellmor", line = usage;
  for (const HostOption& option : optionTable) {
    const std::string word = " [" + withValue(option) + "]";
    // Lines break only between whole bracketed options: one that would carry the line past 100
    // characters starts a new indented line.
    if (line.size() + word.size() > 100) {
      usage += "\n" + indent;
      line = indent;
    }
    usage += word;
    line += word;
  }
  return usage;
}

std::string hostHelp() {
  std::string help = "Vellmor: find the chalice and bring it home.\n\n";
  for (const HostOption& option : optionTable) {
    std::string name = withValue(option);
    // Each name is padded to at least 20 characters and always gets a trailing space. With the
    // two-space lead, help for short names starts at column 22, where continuation lines after a
    // newline also start.
    name.resize(std::max<size_t>(name.size() + 1, 20), ' ');
    help += "  " + name;
    for (const char* c = option.help; *c; ++c) help += *c == '\n' ? "\n" + std::string(22, ' ') : std::string(1, *c);
    help += "\n";
  }
  return help + "\n" + aboutFiles;
}

bool readHostArguments(int argc, const char* const* argv, HostOptions& result, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const HostOption* option = optionNamed(arg);
    if (!option) {
      error = "unknown option '" + arg + "'";
      return false;
    }
    const char* value = nullptr;
    if (option->value) {
      // The next argument is taken as the value, whatever it looks like. An option needing a value
      // at the end of argv fails with the same message as a refused value.
      if (i + 1 < argc) value = argv[++i];
      if (!value || !option->apply(result, value)) {
        error = arg + " takes " + option->takes;
        return false;
      }
    } else {
      // A flag's result is not checked; every flag in the table returns true.
      option->apply(result, nullptr);
    }
  }
  return true;
}

bool parseHostOptions(int argc, const char* const* argv, HostOptions& options, std::string& error) {
  // An option given twice is applied twice, so for plain assignments the later one wins. The
  // combination checks below run only after every argument is read, so option order does not
  // matter to them.
  if (!readHostArguments(argc, argv, options, error)) return false;
  if (!options.script.empty() && !options.headless) {
    error = "--script needs --headless";
    return false;
  }
  if (options.noConfig && !options.config.empty()) {
    error = "--config and --no-config: one or the other";
    return false;
  }
  if (!options.replay.empty() && (!options.script.empty() || options.seeded || !options.record.empty())) {
    error = "--replay takes its events and seed from the recording: no --script, --seed or --record with it";
    return false;
  }
  return true;
}
