// The vellmor program: chooses the host backend from the options, then runs
// the game.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "flow/hostFolders.h"
#include "flow/hostOptions.h"
#include "flow/playerSettings.h"
#include "flow/runEnd.h"
#include "flow/runSettings.h"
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

// Starts the headless or the SDL backend, then loads the script and the recording the options
// name. It returns false once the reason is printed, and main then exits with 2.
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
    // The recording's seed replaces the one main chose, so the random numbers follow the recorded
    // run.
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

}  // namespace

int main(int argc, char** argv) {
  RunSettings run;
  std::string error;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  // An unset variable is passed as an empty string. readRunSettings needs both to find the usual
  // settings file, and a bad argument exits with 2 after the usage text.
  if (!readRunSettings(argc, argv, xdg ? xdg : "", home ? home : "", run, error)) {
    std::fprintf(stderr, "vellmor: %s\n%s\n", error.c_str(), hostUsage().c_str());
    return 2;
  }
  const HostOptions& options = run.options;
  if (options.help) {
    std::printf("%s\n\n%s\n", hostUsage().c_str(), hostHelp().c_str());
    return 0;
  }
  if (options.version) {
    std::printf("Vellmor %s\n", versionText);
    return 0;
  }
  // A seed from the options wins; otherwise the time of day in hundredths of a second is used.
  // startBackend may still replace it with a replay's seed.
  uint32_t seed = options.seeded ? options.seed : platform::timeOfDayHundredths();
  // The settings in effect reach the host before its backend starts.
  platform::changeHostSettings(run.inEffect.host);
  if (!startBackend(options, seed)) return 2;
  // The backend is already running here. startPlayerSettings hands the settings to the host again
  // and installs the listener for changes the host makes itself.
  startPlayerSettings(run.file, run.kept, run.inEffect);
  chooseFolders(options);
  // The recording starts only once the seed is final, because startRecording is given that seed.
  if (!options.record.empty() && !platform::startRecording(options.record, versionNumber, seed, error)) {
    std::fprintf(stderr, "vellmor: %s\n", error.c_str());
    return 2;
  }
  runEnd.finalState = options.finalState;
  // At every end of the run, a window size still owed to the settings file is written first, and
  // then endRun gives the exit code.
  platform::setEndOfRunHook([](int code) {
    keepSettingsNow();
    return endRun(code);
  });
  runVellmor(seed);
}
