// The game on a web page: the browser backend, the data packed into the page,
// the saved game in the browser's storage. The page may pass `--seed N` and
// `--script FILE` (a headless script in the page's files: its events are the
// only input, on the script's own clock, as the headless game plays it).
#include <cstdio>
#include <cstdlib>
#include <string>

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

// The page's options: --seed N, --script FILE.
bool parsePageOptions(int argc, char** argv, uint32_t& seed, bool& seeded, std::string& script) {
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc || (option != "--seed" && option != "--script")) {
      std::fprintf(stderr, "vellmor: the page's options are --seed N and --script FILE, not '%s'\n", argv[i]);
      return false;
    }
    const char* value = argv[++i];
    if (option == "--script") {
      script = value;
      continue;
    }
    char* end = nullptr;
    seed = uint32_t(std::strtoul(value, &end, 10));
    seeded = end != value && *end == 0;
    if (!seeded) {
      std::fprintf(stderr, "vellmor: --seed needs a number, not '%s'\n", value);
      return false;
    }
  }
  return true;
}

int main(int argc, char** argv) {
  uint32_t seed = 0;
  bool seeded = false;
  std::string script, error;
  if (!parsePageOptions(argc, argv, seed, seeded, script)) return 2;
  if (!script.empty() && !headless::loadScriptFile(script.c_str(), error)) {
    std::fprintf(stderr, "vellmor: %s: %s\n", script.c_str(), error.c_str());
    return 2;
  }
  web::start(!script.empty());
  platform::setDataFolder(web::dataFolder, {std::begin(dataFileNames), std::end(dataFileNames)});
  platform::setSaveFolder(web::saveFolder);
  runVellmor(seeded ? seed : platform::timeOfDayHundredths());
}
