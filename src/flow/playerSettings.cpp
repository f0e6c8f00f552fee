/*
 * Holds two sets of settings: those in effect, and those kept for the settings file, where
 * command-line values do not go. Each change, from the settings screen or from the host, is copied
 * into the kept set as a difference, and the file is rewritten. A change to the window size alone
 * is left owed until keepSettingsNow. startPlayerSettings must run first: it sets the path and
 * both sets, applies them and listens for host changes.
 */
#include "flow/playerSettings.h"

#include <cstdio>

#include "platform/files.h"
#include "platform/hostSettings.h"

namespace {

std::string path;
PlayerSettings kept, inEffect;
bool keepingOwed = false;
bool failureSaid = false;

void writeKept() {
  // The debt is cleared even when the write fails, so keepSettingsNow does not retry it. A failure
  // is printed once, until a later write succeeds.
  keepingOwed = false;
  // With no path there is no settings file, so nothing is written.
  if (path.empty()) return;
  const std::string text = settingsText(kept);
  std::string reason;
  if (platform::replaceHostFile(path, text.data(), text.size(), reason)) {
    failureSaid = false;
    return;
  }
  if (!failureSaid) std::fprintf(stderr, "vellmor: cannot keep the settings in %s: %s\n", path.c_str(), reason.c_str());
  failureSaid = true;
}

// What changed from `before` to `after` changes in `into` too; the rest of
// `into` (a setting the command line overrides) stays.
void copyChanges(const PlayerSettings& before, const PlayerSettings& after, PlayerSettings& into) {
  platform::HostSettings& host = into.host;
  const platform::HostSettings &was = before.host, &now = after.host;
  if (was.volume != now.volume) host.volume = now.volume;
  if (was.rawSpeaker != now.rawSpeaker) host.rawSpeaker = now.rawSpeaker;
  if (was.soundOn != now.soundOn) host.soundOn = now.soundOn;
  if (was.fullscreen != now.fullscreen) host.fullscreen = now.fullscreen;
  // Width and height are copied together, even when only one of them changed.
  if (was.windowWidth != now.windowWidth || was.windowHeight != now.windowHeight) {
    host.windowWidth = now.windowWidth;
    host.windowHeight = now.windowHeight;
  }
  if (was.fit != now.fit) host.fit = now.fit;
  if (was.screenshotScale != now.screenshotScale) host.screenshotScale = now.screenshotScale;
  if (was.controllers != now.controllers) host.controllers = now.controllers;
  if (!(before.keys == after.keys)) into.keys = after.keys;
}

// b is a copy, so overwriting its size leaves the caller's settings alone; the result is true when
// everything else matches.
bool onlyTheWindowsSize(const platform::HostSettings& a, platform::HostSettings b) {
  b.windowWidth = a.windowWidth;
  b.windowHeight = a.windowHeight;
  return a == b;
}

// The host changed something itself: Alt+Enter, the window dragged.
void hostChanged(const platform::HostSettings& before) {
  // The old settings are captured before the host's are read, so copyChanges sees what the host
  // changed.
  const PlayerSettings was = inEffect;
  inEffect.host = platform::hostSettings();
  copyChanges(was, inEffect, kept);
  // Dragging the window calls this many times. keepSettingsNow writes the size once, from the menu
  // loop, before a game and at the end of the run.
  if (onlyTheWindowsSize(before, inEffect.host)) keepingOwed = true;
  else writeKept();
}

}  // namespace

std::string defaultSettingsPath(const std::string& xdgConfigHome, const std::string& home) {
  // A relative XDG_CONFIG_HOME is invalid and ignored, as the base directory rules say.
  if (!xdgConfigHome.empty() && xdgConfigHome[0] == '/') return xdgConfigHome + "/vellmor/vellmor.conf";
  if (!home.empty()) return home + "/.config/vellmor/vellmor.conf";
  // An empty path means no settings file is read or written.
  return "";
}

void readSettingsFile(const std::string& file, PlayerSettings& settings) {
  std::string text, reason;
  switch (platform::readHostFile(file, text, reason)) {
    case platform::ReadResult::missing: return;
    case platform::ReadResult::failed:
      std::fprintf(stderr, "vellmor: cannot read the settings in %s: %s\n", file.c_str(), reason.c_str());
      return;
    case platform::ReadResult::read: break;
  }
  // Each bad line is reported with its number and left out, and the lines around it are still
  // read.
  for (const SettingsProblem& problem : readSettingsText(text, settings))
    std::fprintf(stderr, "vellmor: %s:%d: %s (line left out)\n", file.c_str(), problem.line, problem.message.c_str());
}

void startPlayerSettings(const std::string& file, const PlayerSettings& fileSettings, const PlayerSettings& used) {
  path = file;
  kept = fileSettings;
  inEffect = used;
  keepingOwed = failureSaid = false;
  platform::changeHostSettings(inEffect.host);
  usePlayKeys(inEffect.keys);
  platform::setSettingsListener(hostChanged);
}

const PlayerSettings& settingsInEffect() { return inEffect; }
const PlayerSettings& keptSettings() { return kept; }
const std::string& settingsPath() { return path; }

void changePlayerSettings(const PlayerSettings& next) {
  // An unchanged set writes nothing.
  if (next == inEffect) return;
  copyChanges(inEffect, next, kept);
  inEffect = next;
  platform::changeHostSettings(inEffect.host);
  usePlayKeys(inEffect.keys);
  writeKept();
}

void rememberSoundSwitch(bool on) {
  // Only the sound switch changes, so only it is copied into the kept settings.
  PlayerSettings next = inEffect;
  next.host.soundOn = on;
  changePlayerSettings(next);
}

void keepSettingsNow() {
  // Only an owed window size is written here; every other change was written at once.
  if (keepingOwed) writeKept();
}
