// vellmor-worldpic: the whole world as the game draws it, room by room, with
// a new game's items and monsters, as a PNG (4608 x 3072), an overview at a
// quarter of the size, or one room.
//
//   vellmor-worldpic <data dir> <world.png> [<overview.png>]
//   vellmor-worldpic <data dir> --room <x> <y> <room.png>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/png.h"
#include "render/frameBuffer.h"
#include "render/images.h"
#include "render/palettes.h"
#include "resources/archive.h"
#include "ui/fonts.h"
#include "view/playfield.h"
#include "world/placement.h"
#include "world/random.h"
#include "world/worldState.h"

namespace {

constexpr int worldWidth = mapColumns * 16, worldHeight = mapRows * 16;

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "vellmor-worldpic: %s\n", message.c_str());
  std::exit(1);
}

WorldMap map;

// The game's data as start-up reads it: palettes, map and images.
void loadGameData(const char* dataDir) {
  if (::chdir(dataDir) != 0) fail(std::string("cannot enter ") + dataDir);
  headless::start();
  initFrameBuffer();
  initFonts();
  openArchive(gameArchive, "VELLMOR.IDF");
  if (archiveStatus != 0) fail("no VELLMOR.IDF in the data folder");
  readMember(gameArchive, "DEFAULT.PAL", defaultPalette.rgb, sizeof defaultPalette.rgb);
  readMember(gameArchive, "MAP.MAP", map.tiles, sizeof map.tiles);
  closeArchive(gameArchive);
  worldMap = &map;
  loadAllImages();
  seedRandom(1);
  fillTileVariation();
  fillTileLift();
  newGame();
}

void drawRoom(int rx, int ry) {
  clearFrameBuffer();
  drawRoomPicture(rx, ry);
}

// A room's 192 rows: 188 from its own picture; the last four, which its
// picture cuts off, from the top strip of the room below.
void copyRoom(std::vector<uint8_t>& world, int rx, int ry) {
  drawRoom(rx, ry);
  for (int y = 0; y < 188; ++y)
    std::memcpy(&world[size_t((ry * roomHeight + y) * worldWidth + rx * roomWidth)], frameBuffer + (12 + y) * 320,
                roomWidth);
  if (ry + 1 >= 16) return;
  drawRoom(rx, ry + 1);
  for (int y = 0; y < 4; ++y)
    std::memcpy(&world[size_t((ry * roomHeight + 188 + y) * worldWidth + rx * roomWidth)], frameBuffer + (8 + y) * 320,
                roomWidth);
}

// Each 4 x 4 block as its commonest colour, so walls and paths stay whole.
std::vector<uint8_t> quarterSize(const std::vector<uint8_t>& world) {
  std::vector<uint8_t> small(size_t(worldWidth / 4) * (worldHeight / 4));
  for (int y = 0; y < worldHeight / 4; ++y)
    for (int x = 0; x < worldWidth / 4; ++x) {
      int counts[256] = {};
      uint8_t best = 0;
      for (int dy = 0; dy < 4; ++dy)
        for (int dx = 0; dx < 4; ++dx) {
          const uint8_t c = world[size_t((4 * y + dy) * worldWidth + 4 * x + dx)];
          if (++counts[c] > counts[best]) best = c;
        }
      small[size_t(y * (worldWidth / 4) + x)] = best;
    }
  return small;
}

void write(const char* path, const std::vector<uint8_t>& pixels, int width, int height) {
  if (!platform::writeIndexedPng(path, pixels.data(), width, height, defaultPalette.rgb))
    fail(std::string("cannot write ") + path);
  std::printf("%s: %d x %d\n", path, width, height);
}

std::string absolute(const char* path) {
  if (path[0] == '/') return path;
  char here[4096];
  if (!::getcwd(here, sizeof here)) fail("cannot tell the current folder");
  return std::string(here) + "/" + path;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 6 && std::strcmp(argv[2], "--room") == 0) {
    const int rx = std::atoi(argv[3]), ry = std::atoi(argv[4]);
    if (rx < 0 || rx > 15 || ry < 0 || ry > 15) fail("rooms are 0..15 each way");
    const std::string out = absolute(argv[5]);
    loadGameData(argv[1]);
    drawRoom(rx, ry);
    write(out.c_str(), std::vector<uint8_t>(frameBuffer, frameBuffer + 64000), 320, 200);
    return 0;
  }
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr,
                 "usage: vellmor-worldpic <data dir> <world.png> [<overview.png>]\n"
                 "       vellmor-worldpic <data dir> --room <x> <y> <room.png>\n");
    return 2;
  }
  const std::string worldPath = absolute(argv[2]), overviewPath = argc == 4 ? absolute(argv[3]) : "";
  loadGameData(argv[1]);
  std::vector<uint8_t> world(size_t(worldWidth) * worldHeight, 0);
  for (int ry = 0; ry < 16; ++ry)
    for (int rx = 0; rx < 16; ++rx) copyRoom(world, rx, ry);
  write(worldPath.c_str(), world, worldWidth, worldHeight);
  if (overviewPath.empty()) return 0;
  write(overviewPath.c_str(), quarterSize(world), worldWidth / 4, worldHeight / 4);
  return 0;
}
