#include "flow/runSettings.h"

#include "flow/playerSettings.h"

namespace {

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

}  // namespace

std::string settingsFileFor(const HostOptions& options, const std::string& xdgConfigHome, const std::string& home) {
  if (options.noConfig) return "";
  if (!options.config.empty()) return options.config;
  if (options.headless || !options.replay.empty()) return "";
  return defaultSettingsPath(xdgConfigHome, home);
}

bool readRunSettings(int argc, const char* const* argv, const std::string& xdgConfigHome, const std::string& home,
                     RunSettings& run, std::string& error) {
  run = RunSettings{};
  if (!parseHostOptions(argc, argv, run.options, error)) return false;
  if (run.options.help || run.options.version) return true;
  run.file = settingsFileFor(run.options, xdgConfigHome, home);
  if (!run.file.empty()) readSettingsFile(run.file, run.kept);
  run.options = optionsFrom(run.kept.host);
  if (!parseHostOptions(argc, argv, run.options, error)) return false;
  run.inEffect = settingsWith(run.kept, run.options);
  return true;
}
