// The game on a web page: the browser backend, the data packed into the page,
// the saved game and the player's settings in the browser's storage. The page may pass `--seed N`,
// `--script FILE` (a headless script in the page's files: its events are the
// only input, on the script's own clock, as the headless game plays it),
// `--replay FILE` (a recording played the same way, its end checked as the
// desktop's --replay does), `--record FILE` (the player's game written down
// as the desktop's --record does) and `--final-state FILE`. The page may call
// main again after the program ended (Play again): each run starts afresh.
#include <cstdio>
#include <string>

#include "flow/hostOptions.h"
#include "flow/playerSettings.h"
#include "flow/runEnd.h"
#include "flow/startup.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/host.h"
#include "platform/memory.h"
#include "platform/recording.h"
#include "platform/web/webBackend.h"
#include "render/frameBuffer.h"
#include "render/images.h"
#include "resources/fatalError.h"
#include "ui/fonts.h"
#include "ui/scroller.h"
#include "world/savedGame.h"
#include "world/worldState.h"

// For the page's tests: where the hero is (the room shown, as the tile of its
// corner, and his place in pixels).
VELLMOR_PAGE_EXPORT int vellmorHeroRoom() { return player.viewTileX << 16 | (player.viewTileY & 0xFFFF); }
VELLMOR_PAGE_EXPORT int vellmorHeroX() { return player.x; }
VELLMOR_PAGE_EXPORT int vellmorHeroY() { return player.y; }
// For steering by touch: the middle of the hero as last drawn, in the
// picture's pixels.
VELLMOR_PAGE_EXPORT int vellmorHeroShownX() { return player.screenX + 7; }
VELLMOR_PAGE_EXPORT int vellmorHeroShownY() { return player.screenY + 12; }

namespace {

std::string recordingPath;  // the recording this run writes, if any

// A run ends without giving its memory back, as the game always did: what the
// last one took is given back before the next, so a page played again and
// again does not grow. (Nothing of it is held on the first run.)
void giveBackTheLastRun() {
  freeAllImages();
  for (int16_t slot = 1; slot <= fontCount; ++slot) {
    platform::freeBlock(fontSlots[slot]);
    fontSlots[slot] = nullptr;
  }
  platform::freeBlock(frameBuffer);
  frameBuffer = nullptr;
  platform::freeBlock(worldMap);
  worldMap = nullptr;
  releaseScroller();
}

web::Timing timingOf(const HostOptions& options) {
  if (!options.script.empty() || !options.replay.empty()) return web::Timing::scripted;
  return options.record.empty() ? web::Timing::realTime : web::Timing::recording;
}

// A recording or a replay ends as on the desktop; the page hears how.
int endWebRun(int code) {
  const bool recorded = platform::isRecording();
  code = endRun(code);
  if (recorded && code != incompleteOutputExit) web::recordingReady(recordingPath.c_str());
  if (runEnd.replaying) web::replayEnded(runEnd.tick, runEnd.checksum, runEnd.asRecorded, runEnd.recording.endTick);
  return code;
}

// The script, the recording to replay or the one to write; false (the page
// told why) when one cannot be had.
bool prepareRun(const HostOptions& options, uint32_t& seed) {
  std::string error;
  runEnd = RunEnd{};
  runEnd.finalState = options.finalState;
  if (!options.script.empty() && !headless::loadScriptFile(options.script.c_str(), error)) {
    web::startFailed((options.script + ": " + error).c_str());
    return false;
  }
  if (!options.replay.empty()) {
    if (!headless::loadRecordingFile(options.replay.c_str(), versionNumber, runEnd.recording, error)) {
      web::startFailed(("The recording cannot be played: " + error).c_str());
      return false;
    }
    runEnd.replaying = true;
    seed = runEnd.recording.seed;
  }
  if (!options.record.empty() && !platform::startRecording(options.record, versionNumber, seed, error)) {
    web::startFailed(error.c_str());
    return false;
  }
  recordingPath = options.record;
  if (runEnd.replaying || !options.record.empty() || !options.finalState.empty()) platform::setEndOfRunHook(endWebRun);
  return true;
}

// The player's settings, kept in the browser's storage with the saved game
// (read after it was loaded there, web::start). A script or a replay plays
// with the game's own and changes neither the settings nor the page.
void startSettings(const HostOptions& options) {
  if (timingOf(options) == web::Timing::scripted) {
    startPlayerSettings("", {}, {});
    return;
  }
  PlayerSettings kept;
  readSettingsFile(web::settingsFile, kept);
  startPlayerSettings(web::settingsFile, kept, kept);
  web::followSettings();
}

}  // namespace

int main(int argc, char** argv) {
  HostOptions options;
  std::string error;
  if (!readHostArguments(argc, argv, options, error)) {
    web::startFailed(("vellmor: " + error).c_str());
    return 2;
  }
  giveBackTheLastRun();
  web::start(timingOf(options));
  uint32_t seed = options.seeded ? options.seed : platform::timeOfDayHundredths();
  if (!prepareRun(options, seed)) return 2;
  platform::setDataFolder(web::dataFolder, {std::begin(dataFileNames), std::end(dataFileNames)});
  platform::setSaveFolder(web::saveFolder);
  startSettings(options);
  // The world as the program finds it at its start, not as a run before
  // left it: a new game fills only the slots it uses, and the others (saved
  // whole, and in a recording's final state) would keep the last run's.
  clearWorldState();
  runVellmor(seed);
}
