// Options of the host port: they change only how the game is presented on
// today's machines, never the game itself.
#pragma once
#include <cstdint>
#include <span>
#include <string>

struct HostOptions {
  bool headless = false;
  bool fullscreen = false;
  bool mute = false;
  int volume = 50;          // 0..100
  bool rawSpeaker = false;  // the bare square wave, without the cone's softening
  bool gamepad = true;      // --no-gamepad: controllers are left alone
  int scale = 0;            // the window 320*scale x 240*scale; 0: as the settings say
  int screenshotScale = 1;  // F12's pictures: 1 is 320 x 200
  std::string config;       // the settings file, in place of the usual one
  bool noConfig = false;    // no settings file read or written
  std::string script;       // headless: the events to play
  std::string record;       // every input event written here, as a script
  std::string replay;       // a recording to play back exactly
  std::string finalState;   // how the run ended, as a saved game
  std::string data;         // a folder to look for the data files in
  bool seeded = false;      // a replay: the random numbers start from `seed`
  uint32_t seed = 0;
  bool help = false;
  bool version = false;
};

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
