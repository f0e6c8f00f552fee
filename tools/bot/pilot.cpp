#include "pilot.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "dangers.h"
#include "flow/gameLoop.h"
#include "lib/mapSolver.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/scriptedInput.h"
#include "routeMap.h"
#include "world/monsters.h"
#include "world/placement.h"
#include "world/random.h"
#include "world/worldSounds.h"

namespace {

// Scan codes of the keys the pilot uses.
enum Scan : uint8_t {
  escapeScan = 1, qScan = 16, yScan = 21, enterScan = 28, sScan = 31, lScan = 38, spaceScan = 57,
};
// The keypad's steering keys by step (dx + 1, dy + 1); 0 stands still.
constexpr uint8_t steeringKeys[3][3] = {{71, 75, 79}, {72, 0, 80}, {73, 77, 81}};

constexpr int dangerMargin = 6;  // pixels beyond a strike's reach still avoided (and a walker's 4 steps)
constexpr int safeToSaveDistance = 112;
constexpr uint32_t framesBetweenSaves = 400;
constexpr int boxColumns = 12, boxRows = 9;  // the pilot's look-ahead round the hero, in tiles

PilotOptions options;
PilotFigures figures;

enum class Phase { playing, leaving };
Phase phase = Phase::playing;
std::vector<int16_t> keyOrder;  // the keys of the winning route, in the order it takes them
RouteMap route;
uint32_t routeFrame = 0;
uint8_t heldKey = 0;
uint32_t busyUntil = 0;  // a dialog the pilot has asked for is still open
uint32_t lastSaveFrame = 0;
int progressAtSave = -1;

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
  tapAt(t + 8, yScan);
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
  static uint32_t unreachableWithKeys = ~0u;
  if (player.heldItem == wardKind || player.heldItem == chaliceKind || !findItem(wardKind, at)) return false;
  if (unreachableWithKeys == player.keys) return false;
  const RouteMap probe = mapRouteTo(at, player.keys);
  if (probe.distance[size_t(indexOf(heroTile()))] < farAway) return true;
  unreachableWithKeys = player.keys;
  return false;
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

// ---- stepping ---------------------------------------------------------------------

int distanceToGoal(Tile t) { return onMap(t) ? route.distance[size_t(indexOf(t))] : farAway; }

// Where to step next: a look-ahead over the tiles round the hero that keeps
// off the unsafe ones. Past its edge (or a pad, or the goal) the way is taken
// to be clear, so the best way out of it is the one with the least walking
// in all. When the safe ways all cost far more than the way that is blocked
// now, the hero waits for the monster to move on.
constexpr int waitingWorth = 30;  // tiles of detour worth more than a wait

struct Step {
  Tile to;
  bool forward = false;  // on a way to the goal; otherwise a retreat or a wait
};

Step chooseStep(const Dangers& dangers) {
  const Tile hero = heroTile();
  const int columns = dangers.high.x - dangers.low.x + 1;
  auto slot = [&](Tile t) { return size_t((t.y - dangers.low.y) * columns + (t.x - dangers.low.x)); };
  auto onEdge = [&](Tile t) {
    return t.x == dangers.low.x || t.x == dangers.high.x || t.y == dangers.low.y || t.y == dangers.high.y;
  };
  std::vector<int> cost(dangers.tiles.size(), farAway), previous(dangers.tiles.size(), -1);
  std::deque<Tile> queue{hero};
  cost[slot(hero)] = 0;
  const bool heroSafe = !dangers.at(hero);
  Tile best = hero;
  int bestScore = heroSafe && distanceToGoal(hero) < farAway ? distanceToGoal(hero) + waitingWorth : farAway;
  int bestRest = farAway;
  Tile nearestSafe = hero;
  int nearestSafeCost = heroSafe ? 0 : farAway;
  while (!queue.empty()) {  // the costs are small and few: a queue that re-visits is enough
    const Tile t = queue.front();
    queue.pop_front();
    const int here = cost[slot(t)];
    if (t != hero && isPad(t)) continue;  // a pad sends him on: nothing is walked from it
    for (Tile n : {Tile{t.x, t.y - 1}, Tile{t.x + 1, t.y}, Tile{t.x, t.y + 1}, Tile{t.x - 1, t.y}}) {
      if (n.x < dangers.low.x || n.x > dangers.high.x || n.y < dangers.low.y || n.y > dangers.high.y) continue;
      if (!passable(n, player.keys) || dangers.at(n)) continue;
      const int c = here + stepCost(n, route.goal);
      if (c >= cost[slot(n)]) continue;
      cost[slot(n)] = c;
      previous[slot(n)] = int(slot(t));
      queue.push_back(n);
      if (c < nearestSafeCost) {
        nearestSafeCost = c;
        nearestSafe = n;
      }
      const int rest = distanceToGoal(n);
      if (rest >= farAway || !(rest == 0 || onEdge(n) || isPad(n))) continue;
      if (c + rest < bestScore || (c + rest == bestScore && rest < bestRest)) {
        bestScore = c + rest;
        bestRest = rest;
        best = n;
      }
    }
  }
  Step step{best, best != hero};
  if (!step.forward && !heroSafe) step.to = nearestSafe;
  if (step.to == hero) return step;
  // Back along the look-ahead to the first tile out of the hero's.
  size_t s = slot(step.to);
  while (previous[s] >= 0 && size_t(previous[s]) != slot(hero)) s = size_t(previous[s]);
  step.to = Tile{dangers.low.x + int(s) % columns, dangers.low.y + int(s) / columns};
  return step;
}

// Nowhere safe to go: away from the nearest monster that can strike.
Tile fleeFrom(Tile hero) {
  Tile best = hero;
  int bestDistance = nearestThreat(player.x, player.y);
  for (Tile n : {Tile{hero.x, hero.y - 1}, Tile{hero.x + 1, hero.y}, Tile{hero.x, hero.y + 1}, Tile{hero.x - 1, hero.y}}) {
    if (!passable(n, player.keys) || isPad(n)) continue;
    const int d = nearestThreat(int16_t(n.x * 16 + 8), int16_t(n.y * 16 + 8));
    if (d > bestDistance) {
      bestDistance = d;
      best = n;
    }
  }
  return best;
}

int sign(int d) { return d > 2 ? 1 : d < -2 ? -1 : 0; }

// Towards the next tile's middle, but first back to the middle of his own
// tile when he is off the line between the two (a diagonal step would catch
// a wall's corner) - unless something is close: then straight for it.
void steerTo(Tile hero, Tile next, bool hurry) {
  const int hx = hero.x * 16 + 8, hy = hero.y * 16 + 8;
  const int offX = player.x - hx, offY = player.y - hy;
  const bool across = next.x != hero.x;
  const bool onLine = across ? std::abs(offY) <= 3 : std::abs(offX) <= 3;
  const Tile aim = next == hero || onLine || hurry ? next : hero;
  const int dx = sign(aim.x * 16 + 8 - player.x), dy = sign(aim.y * 16 + 8 - player.y);
  hold(steeringKeys[dx + 1][dy + 1]);
}

// ---- the frame ----------------------------------------------------------------------

void planTheGame() {
  // The planning walks the hero over the world's tables: keep everything it
  // could disturb, so the game goes on exactly as it would without the bot.
  const Player savedPlayer = player;
  static Item savedItems[itemSlots];
  static Monster savedMonsters[monsterSlots];
  std::memcpy(savedItems, items, sizeof items);
  std::memcpy(savedMonsters, monsters, sizeof monsters);
  const uint32_t savedRandom = randomSeed();
  const WorldSounds savedSounds = worldSounds;
  worldSounds.startSound = [](SoundEffect) {};
  learnWorld();
  const Solution s = solveWorld();
  worldSounds = savedSounds;
  seedRandom(savedRandom);
  std::memcpy(items, savedItems, sizeof items);
  std::memcpy(monsters, savedMonsters, sizeof monsters);
  player = savedPlayer;
  if (!s.won) {
    std::fprintf(stderr, "vellmor-bot: the world cannot be won: %s\n", s.failure.c_str());
    std::exit(1);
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
  tapAt(t + 2, escapeScan);
  tapAt(t + 10, yScan);
  tapAt(t + 60, qScan);
  for (uint32_t i = 0; i < 20; ++i) tapAt(t + 200 + 100 * i, spaceScan);
  phase = Phase::leaving;
}

void noteDeath() {
  ++figures.deaths;
  char text[160];
  int n = std::snprintf(text, sizeof text, "frame %u at %s holding %d:", figures.frames, describe(heroTile()).c_str(),
                        player.heldItem);
  for (const Monster& m : monsters)
    if (m.kind > 0 && m.deathFrame == 0 && sameRoom(m.x, m.y, player.x, player.y) &&
        std::max(std::abs(m.x - player.x), std::abs(m.y - player.y)) < 60 && n < int(sizeof text) - 24)
      n += std::snprintf(text + n, sizeof text - size_t(n), " kind %d at (%d, %d)", m.kind, m.x - player.x,
                         m.y - player.y);
  figures.lastDeath = text;
  if (options.verbose) std::printf("bot: died, %s\n", text);
}

bool safeToSave() {
  if (figures.frames - lastSaveFrame < framesBetweenSaves && progress() == progressAtSave) return false;
  if (progress() == progressAtSave && figures.frames - lastSaveFrame < 4 * framesBetweenSaves) return false;
  return nearestThreat(player.x, player.y) > safeToSaveDistance && !dragonBreathing();
}

void save() {
  ++figures.saves;
  lastSaveFrame = figures.frames;
  progressAtSave = progress();
  commandAndYes(sScan);
}

void fly() {
  if (options.verbose && figures.frames % 1000 == 0)
    std::printf("bot: frame %u at %s, keys %x, holding %d, %u deaths\n", figures.frames, describe(heroTile()).c_str(),
                unsigned(player.keys), player.heldItem, figures.deaths);
  if (player.dying) {
    noteDeath();
    ++figures.reloads;
    return commandAndYes(lScan);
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
  const Tile hero = heroTile();
  if (goal.dropHere && hero == goal.tile && player.heldItem == chaliceKind) {
    letGo();
    tapAt(platform::tickCount() + 1, spaceScan);
    // The victory's colours take 256 ticks; then its message wants Enter.
    for (uint32_t i = 0; i < 5; ++i) tapAt(platform::tickCount() + 300 + 40 * i, enterScan);
    busyUntil = platform::tickCount() + 3;
    return;
  }
  if (lastSaveFrame == 0 || safeToSave()) return save();
  const Tile low{hero.x - boxColumns, hero.y - boxRows}, high{hero.x + boxColumns, hero.y + boxRows};
  const Dangers dangers = judgeDangers(low, high, dangerMargin);
  const Step step = chooseStep(dangers);
  if (getenv("BOTFROM") && figures.frames >= uint32_t(atoi(getenv("BOTFROM"))) && figures.frames < uint32_t(atoi(getenv("BOTTO"))))
    std::printf("f%u hero %d,%d tile %s goal %s %s D %d step %s fwd %d danger %d\n", figures.frames, player.x, player.y,
                describe(hero).c_str(), goal.what, describe(goal.tile).c_str(), distanceToGoal(hero),
                describe(step.to).c_str(), step.forward, dangers.at(hero));
  if (getenv("BOTFROM") && figures.frames >= uint32_t(atoi(getenv("BOTFROM"))) && figures.frames < uint32_t(atoi(getenv("BOTTO"))))
    for (const Monster& m : monsters)
      if (m.kind > 0 && m.deathFrame == 0 && std::abs(m.x - player.x) < 80 && std::abs(m.y - player.y) < 60)
        std::printf("   monster kind %d at %d,%d moving %d dir %d breath %d\n", m.kind, m.x - player.x, m.y - player.y, m.moving, m.direction, m.breath);
  if (step.to == hero && dangers.at(hero)) return steerTo(hero, fleeFrom(hero), true);
  steerTo(hero, step.to, dangers.at(hero) || !step.forward);
}

void onFrame() {
  ++figures.frames;
  if (keyOrder.empty()) planTheGame();
  if (figures.frames >= options.frameLimit) {
    std::fprintf(stderr, "vellmor-bot: gave up after %u frames; last death: %s\n", figures.frames,
                 figures.lastDeath.c_str());
    platform::exitProgram(1);
  }
  if (phase != Phase::playing || platform::tickCount() < busyUntil) return;
  fly();
}

}  // namespace

void startPilot(const PilotOptions& o) {
  options = o;
  figures = PilotFigures{};
  frameObserver = onFrame;
}

const PilotFigures& pilotFigures() { return figures; }
