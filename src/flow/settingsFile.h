// The settings file, vellmor.conf: plain text, one `name = value` a line,
// with comments. What the player sets in the game is kept there, and read
// at the next start.
//
//   # a comment: a line whose first character other than a space is '#'
//   volume = 50              0..100
//   speaker = cone           cone or raw (the bare square wave)
//   sound = on               on or off (F2 in play)
//   fullscreen = off         on or off (Alt+Enter)
//   window = 960x720         the window's width and height in pixels
//   picture = fill           fill, or whole-steps
//   screenshot-scale = 1     1..8
//   controller = on          on or off
//   key-north = Up           a key of play by its action's name (playKeys.h)
//
// Names are lower case; spaces around the name and the value do not count;
// a name given twice takes its last value. A line that cannot be read is
// reported with its number and left out: the setting keeps its value.
#pragma once
#include <string>
#include <vector>

#include "flow/playKeys.h"
#include "platform/hostSettings.h"

struct PlayerSettings {
  platform::HostSettings host;
  PlayKeys keys = defaultPlayKeys();
  bool operator==(const PlayerSettings&) const = default;
};

struct SettingsProblem {
  int line;             // from 1
  std::string message;  // "unknown setting 'colour'"
};

// Reads `text` over `settings`: what it names changes, the rest stays.
std::vector<SettingsProblem> readSettingsText(const std::string& text, PlayerSettings& settings);
// Every setting, each under a comment that says what it takes.
std::string settingsText(const PlayerSettings& settings);
