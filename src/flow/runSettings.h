// Which settings a run of the desktop program plays with: the settings
// file's, with the command line's options over them for this run only.
#pragma once
#include <string>

#include "flow/hostOptions.h"
#include "flow/settingsFile.h"

// The settings file a run reads and keeps: --config's, else the player's
// own (defaultSettingsPath); none with --no-config, and none for a headless
// run or a replay (tests and tools, which must neither depend on the
// player's settings nor change them) unless --config names one.
std::string settingsFileFor(const HostOptions& options, const std::string& xdgConfigHome, const std::string& home);

struct RunSettings {
  HostOptions options;
  std::string file;         // "" keeps nothing
  PlayerSettings kept;      // what the file holds
  PlayerSettings inEffect;  // with the command line over it
};

// Reads the command line twice: once to learn which settings file, then
// over the settings that file holds. False, with the problem, for a bad
// command line (a bad settings line is only reported).
bool readRunSettings(int argc, const char* const* argv, const std::string& xdgConfigHome, const std::string& home,
                     RunSettings& run, std::string& error);
