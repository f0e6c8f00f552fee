// The game on a web page: the browser backend, the data packed into the page,
// the saved game in the browser's storage. The page may pass `--seed N` and
// `--script FILE` (a headless script in the page's files: its events are the
// only input, on the script's own clock, as the headless game plays it).
#include <cstdio>
#include <string>

#include "flow/hostOptions.h"
#include "flow/startup.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/web/webBackend.h"
#include "world/worldState.h"

// For the page's tests: where the hero is (the room shown, as the tile of its
// corner, and his place in pixels).
#define VELLMOR_PAGE_EXPORT extern "C" __attribute__((used, visibility("default")))
VELLMOR_PAGE_EXPORT int vellmorHeroRoom() { return player.viewTileX << 16 | (player.viewTileY & 0xFFFF); }
VELLMOR_PAGE_EXPORT int vellmorHeroX() { return player.x; }
VELLMOR_PAGE_EXPORT int vellmorHeroY() { return player.y; }
// For steering by touch: the middle of the hero as last drawn, in the
// picture's pixels.
VELLMOR_PAGE_EXPORT int vellmorHeroShownX() { return player.screenX + 7; }
VELLMOR_PAGE_EXPORT int vellmorHeroShownY() { return player.screenY + 12; }

int main(int argc, char** argv) {
  // The page's options are the desktop program's --seed and --script (played
  // in real time, never headless); the others mean nothing in a page.
  HostOptions options;
  std::string error;
  if (!readHostArguments(argc, argv, options, error)) {
    std::fprintf(stderr, "vellmor: %s\n", error.c_str());
    return 2;
  }
  if (!options.script.empty() && !headless::loadScriptFile(options.script.c_str(), error)) {
    std::fprintf(stderr, "vellmor: %s: %s\n", options.script.c_str(), error.c_str());
    return 2;
  }
  web::start(!options.script.empty());
  platform::setDataFolder(web::dataFolder, {std::begin(dataFileNames), std::end(dataFileNames)});
  platform::setSaveFolder(web::saveFolder);
  runVellmor(options.seeded ? options.seed : platform::timeOfDayHundredths());
}
