// vellmor-mapcheck: checks the world map against everything a new game
// places, proves the game can be won on foot and prints the winning route.
//
//   vellmor-mapcheck <assets/map/world.txt> [--route <tiles.txt>]
//
// --route writes the route's tiles, one "x y" a line, for drawing it.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "lib/mapCheck.h"
#include "lib/mapSolver.h"
#include "lib/mapText.h"

namespace {

// main copies the file's tiles in here and points the game's worldMap at it, so it must outlive
// every check.
WorldMap map;

// Reads the item table as it stands, so the name follows the layout last given to useLayout.
std::string gateName(int slot) {
  return "gate " + std::to_string(items[slot].kind) + " at " + describe(tileUnder(items[slot].x, items[slot].y));
}

std::string list(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& w : words) text += (text.empty() ? "" : ", ") + w;
  // An empty list prints as "-", so every field of a leg shows something.
  return text.empty() ? "-" : text;
}

void printRoute(const Solution& s) {
  std::printf("winning route, with keys %s:\n", keyNames(s.keysNeeded).c_str());
  // keys sums each leg's keysTaken for the summary line, while s.keysNeeded names the keys in the
  // heading.
  int keys = 0;
  int n = 0;
  for (const RouteLeg& leg : s.route) {
    std::vector<std::string> taken, gates;
    for (int16_t k : leg.keysTaken) taken.push_back(std::to_string(k));
    for (int slot : leg.gatesOpened) gates.push_back(gateName(slot));
    keys += int(leg.keysTaken.size());
    std::printf("  %2d. %s at %s: %d tiles, %d rooms crossed%s; keys taken: %s; gates passed: %s\n", ++n,
                leg.goal.c_str(), describe(leg.to).c_str(), leg.tiles, leg.roomsCrossed,
                leg.teleports ? ", by the teleporter" : "", list(taken).c_str(), list(gates).c_str());
  }
  std::printf("route: %d keys, %d gates, %d tiles walked, %d rooms crossed, %d rooms seen\n", keys, s.gatesOnRoute,
              s.routeTiles, s.roomsCrossed, s.roomsOnRoute);
}

// Prints the solution and says whether it is all a world needs.
bool report(const Solution& s, bool full) {
  // Good only when the game is won and every key can be reached; a gate with nothing behind it
  // also clears it below.
  bool good = s.won && s.unreachableKeys.empty();
  // main passes full only for the first layout, so later layouts print just their problems.
  if (full) {
    std::printf("solver: %d tiles in %d of 256 rooms can be reached; keys come in rounds:", s.reachableTiles,
                s.roomsReached);
    for (uint32_t wave : s.waves) std::printf(" [%s]", keyNames(wave).c_str());
    std::printf("\n");
    for (const GateGuard& g : s.gates) std::printf("  %s guards %d tiles\n", gateName(g.slot).c_str(), g.guardedTiles);
  }
  for (int slot : s.unreachableKeys)
    std::printf("  key %d at %s cannot be reached\n", items[slot].kind,
                describe(tileUnder(items[slot].x, items[slot].y)).c_str());
  for (const GateGuard& g : s.gates) {
    if (g.guardedTiles > 0) continue;
    std::printf("  %s does not matter: nothing lies behind it\n", gateName(g.slot).c_str());
    good = false;
  }
  if (!s.won) std::printf("the game cannot be won: %s\n", s.failure.c_str());
  else if (full) printRoute(s);
  return good;
}

void writeRoute(const Solution& s, const char* path) {
  std::ofstream out(path);
  // The legs' tiles go out in route order, one "x y" line each.
  for (const RouteLeg& leg : s.route)
    for (Tile t : leg.path) out << t.x << ' ' << t.y << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  // The option counts only as the second and third arguments, four arguments in all.
  const bool withRoute = argc == 4 && std::strcmp(argv[2], "--route") == 0;
  // A first argument starting with '-' is refused with the usage rather than read as a map file.
  if ((argc != 2 && !withRoute) || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: vellmor-mapcheck <assets/map/world.txt> [--route <tiles.txt>]\n");
    return 2;
  }
  std::vector<uint8_t> tiles;
  std::string error;
  if (!readMapFile(argv[1], tiles, error)) {
    std::fprintf(stderr, "vellmor-mapcheck: %s\n", error.c_str());
    return 1;
  }
  // Takes sizeof map.tiles bytes, the whole map, from the tiles just read.
  std::memcpy(map.tiles, tiles.data(), sizeof map.tiles);
  worldMap = &map;

  const std::vector<Layout> layouts = newGameLayouts();
  std::vector<std::string> problems;
  MapFigures figures;
  for (const Layout& layout : layouts) {
    useLayout(layout);
    // A problem met in several layouts is listed once, matched by its description.
    for (const MapProblem& p : checkWorld(&figures))
      if (std::find(problems.begin(), problems.end(), describe(p)) == problems.end()) problems.push_back(describe(p));
  }
  std::printf("%s: %d open tiles, %d of them dark; %d rooms mostly dark, %d lit\n", argv[1], figures.openTiles,
              figures.darkTiles, figures.darkRooms, figures.litRooms);
  std::printf("validator: %zu layouts of a new game, %d items, %d walking monsters, %d gates sealing: %zu problems\n",
              layouts.size(), figures.itemsChecked, figures.monstersChecked, figures.gatesSealing, problems.size());
  for (const std::string& p : problems) std::printf("  %s\n", p.c_str());

  bool good = problems.empty();
  for (size_t i = 0; i < layouts.size(); ++i) {
    useLayout(layouts[i]);
    const Solution s = solveWorld();
    if (i > 0) std::printf("layout %zu:\n", i + 1);
    // report is called before && so it prints even after an earlier problem has cleared good.
    good = report(s, i == 0) && good;
    if (i == 0 && withRoute) writeRoute(s, argv[3]);
  }
  std::printf("%s\n", good ? "the world is sound" : "the world has faults");
  // Exit 0 for a sound world, 1 for faults or an unreadable map, 2 for wrong usage.
  return good ? 0 : 1;
}
