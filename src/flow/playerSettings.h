// The player's settings through a run: those kept in the settings file and
// those in effect (the file's, with the command line's options over them
// for this run only). A change the player makes in the game (the settings
// screen, F2, Alt+Enter, the window's size) goes into both, and the file is
// written at once (the window's size at the end of the run, not at every
// step of a drag: when a game starts, the menu is back, or the run ends).
#pragma once
#include <string>

#include "flow/settingsFile.h"

// $XDG_CONFIG_HOME/vellmor/vellmor.conf, else $HOME/.config/vellmor/vellmor.conf;
// "" with neither.
std::string defaultSettingsPath(const std::string& xdgConfigHome, const std::string& home);

// The file's settings over `settings`; a missing file changes nothing and
// says nothing, a bad line or an unreadable file is reported on standard
// error ("vellmor: PATH:LINE: ...") and left out.
void readSettingsFile(const std::string& path, PlayerSettings& settings);

// From now on: `kept` is what the file at `path` holds ("" keeps nothing),
// `inEffect` what the game plays with. Hands the host and the keyboard the
// settings in effect and listens to the host's own changes.
void startPlayerSettings(const std::string& path, const PlayerSettings& kept, const PlayerSettings& inEffect);
const PlayerSettings& settingsInEffect();
const PlayerSettings& keptSettings();
const std::string& settingsPath();

// The player changed something: in effect at once, and kept.
void changePlayerSettings(const PlayerSettings& next);
// The game's sound switch (F2) as the player left it.
void rememberSoundSwitch(bool on);
// What waits to be kept (the window's size) is written now.
void keepSettingsNow();
