// The soak: the whole game, headless, on its own data, played for a long
// time by random keys. Steering, drops, colours, saves and loads, pauses, the
// about box and the instructions, frame pacing, debug mode and its commands,
// the quit question, and the menu's Start and Restore; every dialog answered
// at random. After every frame the world must still make sense.
//
//   vellmor_soak [--frames N] [--seed S] [--data DIR]
//
// Exit code 0 when every frame kept every invariant, 1 otherwise (the first
// broken one is named), 2 for a bad command line.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "flow/gameLoop.h"
#include "flow/startup.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "platform/keyNames.h"
#include "render/images.h"
#include "world/monsterKinds.h"
#include "world/savedGame.h"
#include "world/worldState.h"

namespace {

struct Settings {
  uint64_t frames = 100000;
  uint32_t seed = 1;
  std::string data = VELLMOR_GAME_DATA;
};

struct SoakDone {};
constexpr uint64_t stuckTicks = 20000;  // thrown out of the game loop when enough frames ran

struct Tally {
  uint64_t frames = 0, keys = 0, debugFrames = 0, deadFrames = 0, unpacedFrames = 0;
  uint64_t saveKeys = 0, loadKeys = 0, runs = 0;
  bool heroLeftWorld = false;
  int16_t heroX = 0, heroY = 0;  // where the last frame left the hero
  int unpacedRun = 0;
  uint64_t framesSeenAtLastTick = 0, ticksWithoutFrames = 0, longestWithoutFrames = 0;
  std::string broken;  // the first broken invariant
};

Settings settings;
Tally tally;
std::mt19937 dice;

void tap(const char* name, uint32_t tick);

// Unpaced, hundreds of frames run in one tick: after a few hundred the player
// switches pacing back on, at once.
void pacingBackOn() {
  if (framePacing) {
    tally.unpacedRun = 0;
  } else if (++tally.unpacedRun == 300) {
    tap("F5", platform::tickCount());
  }
}

// ---- the invariants -----------------------------------------------------

bool inWorld(int16_t x, int16_t y) { return x >= 0 && x <= worldMaxX && y >= 0 && y <= worldMaxY; }

void breakOn(bool broken, const std::string& what) {
  if (!broken || !tally.broken.empty()) return;
  tally.broken = "frame " + std::to_string(tally.frames) + ": " + what;
}

void checkFrame() {
  ++tally.frames;
  if (debugMode) ++tally.debugFrames;
  if (player.dying) ++tally.deadFrames;
  if (!framePacing) ++tally.unpacedFrames;
  breakOn(items[0].kind != 0, "item slot 0 is filled");
  breakOn(monsters[0].kind != 0, "monster slot 0 is filled");
  breakOn(liveItemCount < 0 || liveItemCount >= itemSlots, "item count " + std::to_string(liveItemCount));
  breakOn(liveMonsterCount < 0 || liveMonsterCount >= monsterSlots,
          "monster count " + std::to_string(liveMonsterCount));
  // Debug mode's ghost walks through the world's edges, and what he drops out
  // there (or saves there) stays there; a solid hero's step from inside
  // always ends inside (a load may put him anywhere a save was made).
  const bool inside = inWorld(player.x, player.y);
  const bool stepped = std::abs(player.x - tally.heroX) <= 5 && std::abs(player.y - tally.heroY) <= 5;
  if (!inside) tally.heroLeftWorld = true;
  breakOn(!inside && inWorld(tally.heroX, tally.heroY) && stepped && player.solid,
          "the hero walked to " + std::to_string(player.x) + "," + std::to_string(player.y));
  tally.heroX = player.x, tally.heroY = player.y;
  breakOn(player.heldItem != 0 && !isKnownItemKind(player.heldItem),
          "the hero holds kind " + std::to_string(player.heldItem));
  for (int slot = 1; slot < itemSlots; ++slot) {
    const Item& item = items[slot];
    if (item.kind == 0) continue;
    breakOn(!isKnownItemKind(item.kind), "item " + std::to_string(slot) + " of kind " + std::to_string(item.kind));
    breakOn(!inWorld(item.x, item.y) && !tally.heroLeftWorld, "item " + std::to_string(slot) + " outside the world");
  }
  for (int slot = 1; slot < monsterSlots; ++slot) {
    const Monster& m = monsters[slot];
    if (m.kind == 0) continue;
    breakOn(!isMonsterKind(m.kind), "monster " + std::to_string(slot) + " of kind " + std::to_string(m.kind));
    breakOn(!inWorld(m.x, m.y), "monster " + std::to_string(slot) + " outside the world");
    breakOn(m.kind == bat && m.carriedItem != 0 && !isKnownItemKind(m.carriedItem),
            "bat " + std::to_string(slot) + " carries kind " + std::to_string(m.carriedItem));
  }
  // Whatever the game could save now, a saved game brought from elsewhere
  // is checked against: the game's own must always pass.
  uint8_t image[savedGameSize];
  encodeSavedGame(image);
  const char* fault = savedGameFault(image, sizeof image);
  breakOn(fault != nullptr, std::string("the game's own saved game is refused: ") + (fault ? fault : ""));
  breakOn(missedImageLookups != 0, std::to_string(missedImageLookups) + " pictures looked for and not found");
  if (tally.frames >= settings.frames || !tally.broken.empty()) throw SoakDone{};
  pacingBackOn();
}

// ---- the player -----------------------------------------------------------

struct Choice {
  const char* key;
  int weight;
};

const char* pick(std::initializer_list<Choice> choices) {
  int total = 0;
  for (const Choice& c : choices) total += c.weight;
  int roll = int(dice() % uint32_t(total));
  for (const Choice& c : choices) {
    if (roll < c.weight) return c.key;
    roll -= c.weight;
  }
  return choices.begin()->key;
}

const char* heldDirection = nullptr;

void schedule(const char* name, bool released, uint32_t tick) {
  uint8_t scan = 0;
  bool grey = false;
  if (!platform::keyByName(name, scan, grey)) {
    std::fprintf(stderr, "soak: no key %s\n", name);
    std::exit(2);
  }
  headless::scheduleKey(tick, scan, grey, released);
  ++tally.keys;
}

void tap(const char* name, uint32_t tick) {
  schedule(name, false, tick);
  schedule(name, true, tick + 1);
}

// In play: mostly walking, now and then anything else the keyboard does. A
// dead hero is brought back the ways a player would: the saved game, the
// debug revival, or the menu.
const char* playChoice() {
  if (player.dying && dice() % 8 == 0)
    return debugMode ? pick({{"F9", 4}, {"L", 2}, {"Esc", 1}}) : pick({{"L", 4}, {"Backspace", 2}, {"Esc", 1}});
  return pick({{"walk", 600},
               {"stop", 60},
               {"Space", 80},
               {"C", 15},
               {"S", 12},
               {"L", 6},
               {"P", 6},
               {"F1", 4},
               {"F2", 8},
               {"F4", 4},
               {"F5", 1},
               {"Esc", 6},
               {"Q", 2},
               {"Backspace", 4},
               {"F7", 8},
               {"F8", 6},
               {"F9", 4},
               {"F10", 3}});
}

void playKey(uint32_t tick) {
  if (dice() % 3 != 0) return;
  const char* key = playChoice();
  const std::string chosen = key;
  if (chosen == "walk" || chosen == "stop") {
    if (heldDirection) schedule(heldDirection, true, tick);
    heldDirection = nullptr;
    if (chosen == "walk") {
      heldDirection = pick({{"Up", 1},
                            {"Down", 1},
                            {"Left", 1},
                            {"Right", 1},
                            {"Home", 1},
                            {"PgUp", 1},
                            {"End", 1},
                            {"PgDn", 1},
                            {"KP8", 1},
                            {"KP2", 1},
                            {"KP4", 1},
                            {"KP6", 1}});
      schedule(heldDirection, false, tick);
    }
    return;
  }
  if (chosen == "S") ++tally.saveKeys;
  if (chosen == "L") ++tally.loadKeys;
  tap(key, tick);
}

// In a dialog, the pause, the instructions or the menu: answers and choices,
// never the menu's Quit.
void dialogKey(uint32_t tick) {
  if (dice() % 4 != 0) return;
  tap(pick({{"Y", 30}, {"N", 30}, {"Enter", 25}, {"S", 10}, {"R", 3}, {"I", 1}, {"A", 1}, {"PgDn", 2}}), tick);
}

void soakTick() {
  const uint32_t tick = platform::tickCount();
  const bool playing = tally.frames != tally.framesSeenAtLastTick;
  tally.framesSeenAtLastTick = tally.frames;
  tally.ticksWithoutFrames = playing ? 0 : tally.ticksWithoutFrames + 1;
  if (tally.ticksWithoutFrames > tally.longestWithoutFrames) tally.longestWithoutFrames = tally.ticksWithoutFrames;
  // Random answers leave every dialog within seconds; twenty minutes is stuck.
  breakOn(tally.ticksWithoutFrames > stuckTicks, "no frame of play for " + std::to_string(stuckTicks) + " ticks");
  if (!tally.broken.empty()) throw SoakDone{};
  if (playing) playKey(tick + 1);
  else dialogKey(tick + 1);
  platform::systemTickHandler();
}

// ---- the run --------------------------------------------------------------

bool parse(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return false;
    const std::string value = argv[++i];
    if (arg == "--frames") settings.frames = std::strtoull(value.c_str(), nullptr, 10);
    else if (arg == "--seed") settings.seed = uint32_t(std::strtoul(value.c_str(), nullptr, 10));
    else if (arg == "--data") settings.data = value;
    else return false;
  }
  return settings.frames > 0;
}

std::filesystem::path copyData() {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("vellmor-soak-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const char* name : {"VELLMOR.IDF", "VELLMOR.IMG", "VELLMOR.TXT"})
    fs::copy_file(fs::path(settings.data) / name, dir / name);
  return dir;
}

}  // namespace

int main(int argc, char** argv) {
  if (!parse(argc, argv)) {
    std::fprintf(stderr, "usage: vellmor_soak [--frames N] [--seed S] [--data DIR]\n");
    return 2;
  }
  const std::filesystem::path dir = copyData();
  std::filesystem::current_path(dir);
  dice.seed(settings.seed);
  frameObserver = checkFrame;
  const auto started = std::chrono::steady_clock::now();
  std::string ending;
  uint64_t ticks = 0;
  // A key meant for play that lands in the menu may quit the program (Space,
  // Esc): the player starts it again, on the same folder and saved game.
  for (bool again = true; again; ++tally.runs) {
    again = false;
    headless::start();
    headless::captureConsole(true);
    headless::catchExits(true);
    platform::setTickHandler(soakTick);
    heldDirection = nullptr;
    tally.framesSeenAtLastTick = tally.frames;
    try {
      runVellmor(settings.seed + uint32_t(tally.runs));
      ending = "the game returned";
    } catch (const SoakDone&) {
    } catch (const headless::ProgramExit& exit) {
      ending = "the program ended with exit code " + std::to_string(exit.code);
      again = exit.code == 0;
    }
    ticks += platform::tickCount();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::filesystem::current_path(dir.parent_path());
  std::filesystem::remove_all(dir);

  std::printf("soak: seed %u, %llu frames in %.1f s (%.0f frames/s), %llu ticks, %llu keys, %llu program runs\n",
              settings.seed, (unsigned long long)tally.frames, seconds, double(tally.frames) / seconds,
              (unsigned long long)ticks, (unsigned long long)tally.keys, (unsigned long long)tally.runs);
  std::printf(
      "soak: %llu frames in debug mode, %llu with the hero dead, %llu unpaced; %llu saves and %llu loads "
      "asked; longest time out of play %llu ticks\n",
      (unsigned long long)tally.debugFrames, (unsigned long long)tally.deadFrames,
      (unsigned long long)tally.unpacedFrames, (unsigned long long)tally.saveKeys, (unsigned long long)tally.loadKeys,
      (unsigned long long)tally.longestWithoutFrames);
  if (!tally.broken.empty()) {
    std::printf("soak: FAILED at %s\n", tally.broken.c_str());
    return 1;
  }
  if (tally.frames < settings.frames) {
    std::printf("soak: FAILED: %s after %llu frames\n%s", ending.c_str(), (unsigned long long)tally.frames,
                headless::consoleOutput().c_str());
    return 1;
  }
  std::printf("soak: every invariant held\n");
  return 0;
}
