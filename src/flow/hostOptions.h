// Options of the host port: they change only how the game is presented on
// today's machines, never the game itself.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "platform/hostSettings.h"

struct HostOptions {
  bool headless = false;
  bool mute = false;
  // What the settings file holds too (--fullscreen, --scale, --volume,
  // --speaker, --no-gamepad, --screenshot-scale change it): the file's
  // settings when they are read first, with the command line over them.
  platform::HostSettings settings;
  std::string config;      // the settings file, in place of the usual one
  bool noConfig = false;   // no settings file read or written
  std::string script;      // headless: the events to play
  std::string record;      // every input event written here, as a script
  std::string replay;      // a recording to play back exactly
  std::string finalState;  // how the run ended, as a saved game
  std::string data;        // a folder to look for the data files in
  bool seeded = false;     // a replay: the random numbers start from `seed`
  uint32_t seed = 0;
  bool help = false;
  bool version = false;
};

// A whole number from `low` to `high` written in decimal digits only (no
// sign, no more digits than `high` has).
bool readWholeNumber(const std::string& text, int low, int high, int& out);

// False, with the problem in `error`, for an argument it does not know.
bool parseHostOptions(int argc, const char* const* argv, HostOptions& options, std::string& error);
// Each argument read alone, without the checks of the desktop program's
// options against each other (--script needs --headless, ...).
bool readHostArguments(int argc, const char* const* argv, HostOptions& options, std::string& error);

// The game ended, but a file it was asked to write (a recording, a scripted
// screenshot, the final state) could not be written whole.
constexpr int incompleteOutputExit = 5;

// One option of the table every list of them is made from or checked by.
struct HostOption {
  const char* name;   // "--scale"
  const char* value;  // "N", or nullptr for a flag
  const char* help;   // its line in --help
  const char* takes;  // what a bad value is told it takes
  bool (*apply)(HostOptions& options, const char* value);
};
std::span<const HostOption> hostOptionTable();

std::string hostUsage();
std::string hostHelp();  // --help: the options, where files live, the exit codes
