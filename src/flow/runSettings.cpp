/*
 * Chooses the settings file for a run and builds the run's kept and in-effect settings.
 * readRunSettings parses the command line once to learn the file, reads that file, then parses the
 * command line again starting from the file's host settings. Help and version stop after the first
 * parse.
 */
#include "flow/runSettings.h"

#include "flow/playerSettings.h"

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
  // Parsing afresh over the file's host settings lets any option on the command line overwrite the
  // file's value.
  run.options = HostOptions{};
  run.options.settings = run.kept.host;
  if (!parseHostOptions(argc, argv, run.options, error)) return false;
  run.inEffect = run.kept;
  run.inEffect.host = run.options.settings;
  return true;
}
