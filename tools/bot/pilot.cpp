#include "pilot.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "dangers.h"
#include "flow/gameLoop.h"
#include "lib/mapSolver.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/scanCodes.h"
#include "platform/scriptedInput.h"
#include "routeMap.h"
#include "steering.h"
#include "world/monsterKinds.h"
#include "world/monsters.h"
#include "world/placement.h"
#include "world/random.h"
#include "world/worldSounds.h"

namespace {

using namespace platform;

constexpr int dangerMargin = 6;  // pixels beyond a strike's reach still avoided (and a walker's 4 steps)
constexpr int safeToSaveDistance = 112;
constexpr uint32_t framesBetweenSaves = 400;
constexpr int boxColumns = 12, boxRows = 9;  // the pilot's look-ahead round the hero, in tiles

PilotOptions options;
PilotFigures figures;

enum class Phase { playing, leaving };
Phase phase = Phase::playing;
bool planned = false;
std::vector<int16_t> keyOrder;  // the keys of the winning route, in the order it takes them
RouteMap route;
uint32_t routeFrame = 0;
uint8_t heldKey = 0;
uint32_t busyUntil = 0;  // a dialog the pilot has asked for is still open
uint32_t lastSaveFrame = 0;
int progressAtSave = -1;
uint32_t lastReloadFrame = 0;
uint32_t quickDeaths = 0;  // deaths soon after a reload, since the last save

// ---- pressing keys -----------------------------------------------------------

// Every key reaches the game through the platform's scheduled input, one
// tick on, so a recording of the run holds exactly what the game received.
void keyAt(uint32_t tick, uint8_t scan, bool released) {
  platform::ScriptedEvent e;
  e.tick = tick;
  e.scanCode = scan;
  e.released = released;
  platform::scheduleEvent(e);
}
void tapAt(uint32_t tick, uint8_t scan) {
  keyAt(tick, scan, false);
  keyAt(tick + 1, scan, true);
}
void letGo() {
  if (heldKey) keyAt(platform::tickCount() + 1, heldKey, true);
  heldKey = 0;
}
void hold(uint8_t scan) {
  if (scan == heldKey) return;
  letGo();
  if (scan) keyAt(platform::tickCount() + 1, scan, false);
  heldKey = scan;
}
// A command and its question's answer; the pilot waits while the box is up.
void commandAndYes(uint8_t command) {
  letGo();
  const uint32_t t = platform::tickCount();
  tapAt(t + 2, command);
  tapAt(t + 8, scanY);
  busyUntil = t + 14;
}

// ---- what to go for ------------------------------------------------------------

struct Goal {
  Tile tile;
  const char* what = "";
  bool dropHere = false;
};

bool findItem(int16_t kind, Tile& at) {
  for (const Item& item : items)
    if (item.kind == kind) {
      at = tileUnder(item.x, item.y);
      return true;
    }
  return false;
}

Tile heroTile() { return tileUnder(player.x, player.y); }

// The amulet is worth a detour whenever it can be reached: with it crawlers
// die at a touch and skeletons cannot strike, which leaves fires and dragons.
bool amuletErrand(Tile& at) {
  static uint32_t knownKeys = ~0u;
  static Tile knownPlace{-1, -1};
  static bool reachable = false;
  if (player.heldItem == wardKind || player.heldItem == chaliceKind || !findItem(wardKind, at)) return false;
  if (knownKeys != player.keys || knownPlace != at) {
    knownKeys = player.keys;
    knownPlace = at;
    reachable = mapRouteTo(at, player.keys).distanceFrom(heroTile()) < farAway;
  }
  return reachable;
}

Goal chooseGoal() {
  Goal g;
  for (int16_t key : keyOrder) {
    if (player.keys & keyBit(key)) continue;
    if (amuletErrand(g.tile)) return Goal{g.tile, "the amulet"};
    if (findItem(key, g.tile)) return Goal{g.tile, "a key"};
  }
  if (player.heldItem != chaliceKind) {
    if (amuletErrand(g.tile)) return Goal{g.tile, "the amulet"};
    if (findItem(chaliceKind, g.tile)) return Goal{g.tile, "the chalice"};
  }
  return Goal{Tile{chaliceHomeX, chaliceHomeY}, "the chalice's home", true};
}

// How far along the whole game is, for deciding when a save is worth it.
int progress() {
  int done = __builtin_popcount(player.keys) * 2;
  if (player.heldItem == wardKind) ++done;
  if (player.heldItem == chaliceKind) done += 4;
  return done;
}

// ---- the frame ----------------------------------------------------------------------

void planTheGame() {
  // The planning walks the hero over the world's tables: keep everything it
  // could disturb, so the game goes on exactly as it would without the bot.
  static Layout saved;
  saved = currentLayout();
  const uint32_t savedRandom = randomSeed();
  const WorldSounds savedSounds = worldSounds;
  worldSounds.startSound = [](SoundEffect) {};
  learnWorld();
  const Solution s = solveWorld();
  planned = true;
  worldSounds = savedSounds;
  seedRandom(savedRandom);
  useLayout(saved);
  if (!s.won) {
    std::fprintf(stderr, "vellmor-bot: the world cannot be won: %s\n", s.failure.c_str());
    platform::exitProgram(1);
  }
  for (const RouteLeg& leg : s.route)
    for (int16_t k : leg.keysTaken)
      if (s.keysNeeded & keyBit(k)) keyOrder.push_back(k);
}

bool chaliceHome() {
  for (const Item& item : items)
    if (item.kind == chaliceKind && tileUnder(item.x, item.y) == Tile{chaliceHomeX, chaliceHomeY}) return true;
  return false;
}

// After the victory: back to the menu, out of it, and through the credits.
void leaveTheGame() {
  letGo();
  const uint32_t t = platform::tickCount();
  tapAt(t + 2, scanEsc);
  tapAt(t + 10, scanY);
  tapAt(t + 60, scanQ);
  for (uint32_t i = 0; i < 20; ++i) tapAt(t + 200 + 100 * i, scanSpace);
  phase = Phase::leaving;
}

// ---- figures --------------------------------------------------------------------------

int distanceToHero(const Monster& m) { return std::max(std::abs(m.x - player.x), std::abs(m.y - player.y)); }

// Monsters that die within a swing's reach of the hero were slain by him.
// A reload or a room change only ever brings monsters back to life, so a
// death seen from one frame to the next is a real one.
void countSlain() {
  static int8_t wasDead[monsterSlots];
  static int16_t wasKind[monsterSlots];
  for (int i = 0; i < monsterSlots; ++i) {
    const Monster& m = monsters[i];
    if (isMonsterKind(m.kind) && m.kind == wasKind[i] && m.deathFrame > 0 && wasDead[i] == 0 && distanceToHero(m) <= 24)
      ++figures.slain[m.kind];
    wasDead[i] = m.deathFrame;
    wasKind[i] = m.kind;
  }
}

// Every monster that could strike and came within 40 pixels, once each.
void countCloseCalls() {
  static bool seen[monsterSlots];
  for (int i = 0; i < monsterSlots; ++i) {
    const Monster& m = monsters[i];
    if (seen[i] || m.kind <= 0 || m.deathFrame != 0 || !threatens(m.kind, player.heldItem)) continue;
    if (distanceToHero(m) > 40 || !sameRoom(m.x, m.y, player.x, player.y)) continue;
    seen[i] = true;
    ++figures.cameClose[m.kind];
  }
}

void noteDeath() {
  ++figures.deaths;
  const Monster* killer = nullptr;
  for (const Monster& m : monsters)
    if (m.kind > 0 && m.deathFrame == 0 && threatens(m.kind, player.heldItem) &&
        sameRoom(m.x, m.y, player.x, player.y) && (!killer || distanceToHero(m) < distanceToHero(*killer)))
      killer = &m;
  if (killer) ++figures.deathsBy[killer->kind];
  char text[120];
  std::snprintf(text, sizeof text, "frame %u at %s holding item %d, %s %+d, %+d", figures.frames,
                describe(heroTile()).c_str(), player.heldItem, killer ? monsterName(killer->kind) : "nothing",
                killer ? killer->x - player.x : 0, killer ? killer->y - player.y : 0);
  figures.lastDeath = text;
  if (options.verbose) std::printf("bot: died, %s\n", text);
}

// ---- saving -----------------------------------------------------------------------------

bool safeToSave() {
  if (figures.frames - lastSaveFrame < framesBetweenSaves && progress() == progressAtSave) return false;
  if (progress() == progressAtSave && figures.frames - lastSaveFrame < 4 * framesBetweenSaves) return false;
  return nearestThreat(player.x, player.y) > safeToSaveDistance && !dragonBreathing();
}

void save() {
  ++figures.saves;
  lastSaveFrame = figures.frames;
  progressAtSave = progress();
  quickDeaths = 0;
  commandAndYes(scanS);
}

// A death soon after a reload, again and again: the saved game itself is
// lost (a monster too close). A player would start over, and so does the
// bot: back to the menu and a new game, saved at once.
void reloadOrStartOver() {
  ++figures.reloads;
  quickDeaths = figures.frames - lastReloadFrame < 100 ? quickDeaths + 1 : 0;
  lastReloadFrame = figures.frames;
  if (quickDeaths < 8) return commandAndYes(scanL);
  ++figures.newGames;
  quickDeaths = 0;
  lastSaveFrame = 0;
  letGo();
  const uint32_t t = platform::tickCount();
  tapAt(t + 2, scanEsc);
  tapAt(t + 10, scanY);
  tapAt(t + 60, scanS);
  busyUntil = t + 80;
}

// ---- playing ------------------------------------------------------------------------------

bool tracing() { return figures.frames >= options.traceFrom && figures.frames < options.traceTo; }

// What the pilot sees and does in one frame: `hero` is his tile as the key
// will find him.
void trace(const Goal& goal, Tile hero, const Dangers& dangers, const Step& step, uint8_t key) {
  std::printf("bot: frame %u at %d, %d, soon %s, going for %s %s (%d away), next %s%s%s, key %d\n", figures.frames,
              player.x, player.y, describe(hero).c_str(), goal.what, describe(goal.tile).c_str(),
              route.distanceFrom(hero), describe(step.to).c_str(), step.forward ? "" : " (waiting)",
              dangers.at(hero) ? ", in danger" : "", key);
  for (const Monster& m : monsters)
    if (m.kind > 0 && m.deathFrame == 0 && distanceToHero(m) < 80)
      std::printf("bot:   %s at %+d, %+d%s%s\n", monsterName(m.kind), m.x - player.x, m.y - player.y,
                  m.moving ? ", moving" : "", m.breath > 0 ? ", breathing" : "");
}

void dropTheChalice() {
  letGo();
  tapAt(platform::tickCount() + 1, scanSpace);
  // The victory's colours take 256 ticks; then its message wants Enter.
  for (uint32_t i = 0; i < 5; ++i) tapAt(platform::tickCount() + 300 + 40 * i, scanEnter);
  busyUntil = platform::tickCount() + 3;
}

void walk(const Goal& goal) {
  const Spot ahead = heroAhead();
  const Tile hero = ahead.tile();
  const Dangers dangers = judgeDangers(Tile{hero.x - boxColumns, hero.y - boxRows},
                                       Tile{hero.x + boxColumns, hero.y + boxRows}, dangerMargin);
  const Step step = chooseStep(route, dangers, hero);
  const bool cornered = step.to == hero && dangers.at(hero);
  const uint8_t key = cornered ? steeringKey(ahead, fleeFrom(ahead), true)
                               : steeringKey(ahead, step.to, dangers.at(hero) || !step.forward);
  if (tracing()) trace(goal, hero, dangers, step, key);
  if (!step.forward) ++figures.waitingFrames;
  hold(key);
}

void play() {
  if (options.verbose && figures.frames % 1000 == 0)
    std::printf("bot: frame %u at %s, keys %s, holding item %d, %u deaths\n", figures.frames,
                describe(heroTile()).c_str(), keyNames(player.keys).c_str(), player.heldItem, figures.deaths);
  if (player.dying) {
    noteDeath();
    return reloadOrStartOver();
  }
  if (chaliceHome()) {
    figures.wonAtFrame = figures.frames;
    if (options.verbose) std::printf("bot: the chalice is home at frame %u\n", figures.frames);
    return leaveTheGame();
  }
  const Goal goal = chooseGoal();
  if (route.goal != goal.tile || route.keys != player.keys || figures.frames - routeFrame >= 90) {
    route = mapRouteTo(goal.tile, player.keys);
    routeFrame = figures.frames;
  }
  if (goal.dropHere && heroTile() == goal.tile && player.heldItem == chaliceKind) return dropTheChalice();
  if (lastSaveFrame == 0 || safeToSave()) return save();
  walk(goal);
}

void onFrame() {
  ++figures.frames;
  if (!planned) planTheGame();
  countSlain();
  countCloseCalls();
  if (debugMode || !player.solid) {
    std::fprintf(stderr, "vellmor-bot: the game is in debug mode: not a fair win\n");
    platform::exitProgram(1);
  }
  if (figures.frames >= options.frameLimit) {
    std::fprintf(stderr, "vellmor-bot: gave up after %u frames\n", figures.frames);
    platform::exitProgram(1);
  }
  if (phase == Phase::playing && platform::tickCount() >= busyUntil) play();
}

}  // namespace

void startPilot(const PilotOptions& o) {
  options = o;
  figures = PilotFigures{};
  phase = Phase::playing;
  planned = false;
  keyOrder.clear();
  heldKey = 0;
  busyUntil = lastSaveFrame = lastReloadFrame = quickDeaths = 0;
  progressAtSave = -1;
  frameObserver = onFrame;
}

const PilotFigures& pilotFigures() { return figures; }

const char* monsterName(int16_t kind) { return isMonsterKind(kind) ? monsterKindRow(kind).name : "monster"; }
