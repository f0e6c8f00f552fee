// vellmor-bot: plays a new game to the end in the real engine, headless,
// as a player at the keyboard would: the route the map solver lays out,
// walked frame by frame round the monsters, with saves along the way and a
// reload after each death. It can write what it did as a recording.
//
//   vellmor-bot [--seed N] [--data DIR] [--record FILE] [--frames N] [--verbose]
//               [--trace FROM-TO]
//   vellmor-bot --won SAVED-GAME
//
// --frames: give up after that many frames of play (200000, three hours of
// game time); --trace: print every decision of those frames.
//
// Exit code 0 once the chalice is home and the program has ended the normal
// way; 1 if it gave up. --won says whether a saved game (say, a replay's
// --final-state) has the chalice home: exit code 0 if so, 1 if not.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "flow/startup.h"
#include "lib/mapWorld.h"
#include "pilot.h"
#include "platform/headless/headless.h"
#include "platform/host.h"
#include "platform/recording.h"
#include "resources/fatalError.h"
#include "world/monsterKinds.h"
#include "world/placement.h"
#include "world/savedGame.h"

namespace {

struct Settings {
  uint32_t seed = 1;
  std::string data = ".";
  std::string record;
  std::string won;
  PilotOptions pilot;
};

const char* const usage =
    "usage: vellmor-bot [--seed N] [--data DIR] [--record FILE] [--frames N] [--verbose] [--trace FROM-TO]\n"
    "       vellmor-bot --won SAVED-GAME";

bool parse(int argc, char** argv, Settings& s) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--verbose") {
      s.pilot.verbose = true;
      continue;
    }
    if (i + 1 >= argc) return false;
    const std::string value = argv[++i];
    char* end = nullptr;
    if (arg == "--seed") s.seed = uint32_t(std::strtoul(value.c_str(), &end, 10));
    else if (arg == "--frames") s.pilot.frameLimit = uint32_t(std::strtoul(value.c_str(), &end, 10));
    else if (arg == "--data") s.data = value;
    else if (arg == "--record") s.record = value;
    else if (arg == "--won") s.won = value;
    else if (arg == "--trace") {
      s.pilot.traceFrom = uint32_t(std::strtoul(value.c_str(), &end, 10));
      if (*end != '-') return false;
      s.pilot.traceTo = uint32_t(std::strtoul(end + 1, &end, 10));
    } else return false;
    if (end && *end) return false;
  }
  return true;
}

// A saved game whose item table has the chalice on its home tile.
int checkWon(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  uint8_t image[savedGameSize];
  if (!file.read(reinterpret_cast<char*>(image), sizeof image)) {
    std::fprintf(stderr, "vellmor-bot: %s: not a whole saved game\n", path.c_str());
    return 2;
  }
  decodeSavedGame(image);
  for (const Item& item : items)
    if (item.kind == chaliceKind && tileUnder(item.x, item.y) == Tile{chaliceHomeX, chaliceHomeY}) {
      std::printf("%s: the chalice is home\n", path.c_str());
      return 0;
    }
  std::printf("%s: the chalice is not home\n", path.c_str());
  return 1;
}

// The game runs in a folder of its own: it writes its saved game there.
std::filesystem::path makePlayFolder(const std::string& data) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("vellmor-bot-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const char* name : {"VELLMOR.IDF", "VELLMOR.IMG", "VELLMOR.TXT"})
    fs::copy_file(fs::absolute(fs::path(data) / name), dir / name);
  return dir;
}

int closeRecording(int code) {
  platform::finishRecording(savedGameChecksum());
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  if (!parse(argc, argv, settings)) {
    std::fprintf(stderr, "%s\n", usage);
    return 2;
  }
  if (!settings.won.empty()) return checkWon(settings.won);
  const std::string record = settings.record.empty() ? "" : std::filesystem::absolute(settings.record).string();
  std::filesystem::path folder;
  try {
    folder = makePlayFolder(settings.data);
  } catch (const std::filesystem::filesystem_error& e) {
    std::fprintf(stderr, "vellmor-bot: %s\n", e.what());
    return 2;
  }
  std::filesystem::current_path(folder);
  headless::start();
  headless::captureConsole(true);
  headless::catchExits(true);
  headless::setTickLimit(headless::maxScriptTick);
  // Past the title and into a new game from the menu, as a player would.
  headless::scheduleKey(30, 57, false, false);
  headless::scheduleKey(31, 57, false, true);
  headless::scheduleKey(110, 31, false, false);
  headless::scheduleKey(111, 31, false, true);
  std::string error;
  if (!record.empty() && !platform::startRecording(record, versionNumber, settings.seed, error)) {
    std::fprintf(stderr, "vellmor-bot: %s\n", error.c_str());
    return 2;
  }
  platform::setEndOfRunHook(closeRecording);
  startPilot(settings.pilot);
  int code = 1;
  try {
    runVellmor(settings.seed);
  } catch (const headless::ProgramExit& exit) {
    code = exit.code;
  }
  std::filesystem::current_path(folder.parent_path());
  std::filesystem::remove_all(folder);

  const PilotFigures& f = pilotFigures();
  const bool won = f.wonAtFrame > 0 && code == 0;
  std::printf("bot: seed %u %s: %u frames (%.1f minutes of game time), %u deaths, %u reloads, %u saves\n",
              settings.seed, won ? "won" : "lost", f.wonAtFrame ? f.wonAtFrame : f.frames,
              double(f.wonAtFrame ? f.wonAtFrame : f.frames) / 18.2065 / 60, f.deaths, f.reloads, f.saves);
  if (f.newGames) std::printf("bot: started over %u times\n", f.newGames);
  std::printf("bot: %u frames waiting or stepping aside for a monster\n", f.waitingFrames);
  for (int16_t kind = 1; kind < monsterKindCount; ++kind)
    std::printf("bot: %-8s came close %u, slain %u, struck the hero %u times\n", monsterName(kind), f.cameClose[kind],
                f.slain[kind], f.deathsBy[kind]);
  if (!f.lastDeath.empty()) std::printf("bot: last death: %s\n", f.lastDeath.c_str());
  return won ? 0 : 1;
}
