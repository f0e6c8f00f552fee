// The vellmor program: chooses the host backend from the options, then runs
// the game.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "flow/hostFolders.h"
#include "flow/hostOptions.h"
#include "flow/playerSettings.h"
#include "flow/runEnd.h"
#include "flow/startup.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/host.h"
#include "platform/hostSettings.h"
#include "platform/recording.h"
#include "platform/scriptedInput.h"
#include "platform/sdl/sdlBackend.h"
#include "resources/fatalError.h"

namespace {

bool startBackend(const HostOptions& options, uint32_t& seed) {
  if (options.headless) headless::start();
  else
    sdl::start(
        sdl::Options{.mute = options.mute, .replay = !options.replay.empty(), .recording = !options.record.empty()});
  std::string error;
  if (!options.script.empty() && !headless::loadScriptFile(options.script.c_str(), error)) {
    std::fprintf(stderr, "vellmor: %s: %s\n", options.script.c_str(), error.c_str());
    return false;
  }
  if (!options.replay.empty()) {
    if (!headless::loadRecordingFile(options.replay.c_str(), versionNumber, runEnd.recording, error)) {
      std::fprintf(stderr, "vellmor: %s: %s\n", options.replay.c_str(), error.c_str());
      return false;
    }
    runEnd.replaying = true;
    seed = runEnd.recording.seed;
  }
  // A minute of virtual time after the last scripted event, then give up.
  if (options.headless) headless::setTickLimit(platform::lastScriptedTick() + 18 * 60);
  return true;
}

// Data from the first folder that holds it; saves where the player may write.
void chooseFolders(const HostOptions& options) {
  const HostFolders folders = chooseHostFolders(processFolderFacts(options.data), archiveName);
  platform::setDataFolder(folders.data, {std::begin(dataFileNames), std::end(dataFileNames)});
  platform::setSaveFolder(folders.save);
  if (!folders.found) dataSearchNote = foldersLookedIn(folders);
}

// The settings file a run reads and keeps: --config's, else the player's
// own; none with --no-config, and none for a headless run or a replay (tests
// and tools, which must not depend on the player's settings nor change
// them) unless --config names one.
std::string settingsFileFor(const HostOptions& options) {
  if (options.noConfig) return "";
  if (!options.config.empty()) return options.config;
  if (options.headless || !options.replay.empty()) return "";
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  return defaultSettingsPath(xdg ? xdg : "", home ? home : "");
}

// The options the settings give, for the command line to change.
HostOptions optionsFrom(const platform::HostSettings& host) {
  HostOptions options;
  options.volume = host.volume;
  options.rawSpeaker = host.rawSpeaker;
  options.fullscreen = host.fullscreen;
  options.gamepad = host.controllers;
  options.screenshotScale = host.screenshotScale;
  return options;
}

// The settings in effect: the file's, with the command line's over them.
PlayerSettings settingsWith(const PlayerSettings& kept, const HostOptions& options) {
  PlayerSettings used = kept;
  used.host.volume = options.volume;
  used.host.rawSpeaker = options.rawSpeaker;
  used.host.fullscreen = options.fullscreen;
  used.host.controllers = options.gamepad;
  used.host.screenshotScale = options.screenshotScale;
  if (options.scale > 0) {
    used.host.windowWidth = 320 * options.scale;
    used.host.windowHeight = 240 * options.scale;
  }
  return used;
}

// Reads the command line twice: once to learn which settings file, then
// over the settings that file holds.
bool readOptions(int argc, char** argv, HostOptions& options, PlayerSettings& kept, std::string& file) {
  std::string error;
  if (!parseHostOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "vellmor: %s\n%s\n", error.c_str(), hostUsage().c_str());
    return false;
  }
  if (options.help || options.version) return true;
  file = settingsFileFor(options);
  if (!file.empty()) readSettingsFile(file, kept);
  options = optionsFrom(kept.host);
  return parseHostOptions(argc, argv, options, error);
}

}  // namespace

int main(int argc, char** argv) {
  HostOptions options;
  PlayerSettings kept;
  std::string settingsFile, error;
  if (!readOptions(argc, argv, options, kept, settingsFile)) return 2;
  if (options.help) {
    std::printf("%s\n\n%s\n", hostUsage().c_str(), hostHelp().c_str());
    return 0;
  }
  if (options.version) {
    std::printf("Vellmor %s\n", versionText);
    return 0;
  }
  uint32_t seed = options.seeded ? options.seed : platform::timeOfDayHundredths();
  platform::changeHostSettings(settingsWith(kept, options).host);
  if (!startBackend(options, seed)) return 2;
  startPlayerSettings(settingsFile, kept, settingsWith(kept, options));
  chooseFolders(options);
  if (!options.record.empty() && !platform::startRecording(options.record, versionNumber, seed, error)) {
    std::fprintf(stderr, "vellmor: %s\n", error.c_str());
    return 2;
  }
  runEnd.finalState = options.finalState;
  platform::setEndOfRunHook([](int code) {
    keepSettingsNow();
    return endRun(code);
  });
  runVellmor(seed);
}
