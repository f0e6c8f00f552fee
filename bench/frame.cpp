// One frame of play as the game draws it, on the game's own data: the
// playfield and status panel in the start room and in a dark room full of
// monsters, a whole frame (world, hero, drawing), and the copies of a
// screen and of a window's pixels they are measured against.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/memory.h"
#include "platform/sdl/sdlBackend.h"
#include "render/frameBuffer.h"
#include "render/images.h"
#include "render/palettes.h"
#include "resources/archive.h"
#include "resources/fileHelpers.h"
#include "ui/fonts.h"
#include "view/playfield.h"
#include "view/statusPanel.h"
#include "world/monsterKinds.h"
#include "world/placement.h"
#include "world/random.h"
#include "world/worldScreens.h"
#include "world/worldState.h"
#include "world/worldStep.h"

namespace {

WorldMap gameMap;

struct Spot {
  int x, y;
};

// The game's data, loaded once as start-up loads it.
void loadGame() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  headless::start();
  headless::captureConsole(true);
  platform::setDataFolder(VELLMOR_BENCH_DATA, {"VELLMOR.IDF", "VELLMOR.IMG", "VELLMOR.TXT"});
  platform::setMemoryBudget(8 * 1024 * 1024);
  initFrameBuffer();
  initFileHelpers();
  initFonts();
  initArchive();
  openArchive(gameArchive, "VELLMOR.IDF");
  readMember(gameArchive, "DEFAULT.PAL", defaultPalette.rgb, sizeof defaultPalette.rgb);
  readMember(gameArchive, "MAP.MAP", gameMap.tiles, sizeof gameMap.tiles);
  closeArchive(gameArchive);
  loadAllImages();
}

void newGameInStartRoom() {
  loadGame();
  worldMap = &gameMap;
  clearWorldState();
  seedRandom(5);
  fillTileVariation();
  fillTileLift();
  newGame();
}

// The darkest room with room to stand in: the hero with a torch's light, and
// a skeleton, a fire, two crawlers and a bat about him.
void newGameInADarkRoom() {
  newGameInStartRoom();
  int bestDark = -1;
  Spot best{0, 0};
  for (int ry = 0; ry < mapRows / roomRows; ++ry)
    for (int rx = 0; rx < mapColumns / roomColumns; ++rx) {
      int dark = 0;
      Spot open{-1, -1};
      for (int ty = ry * roomRows + 3; ty < (ry + 1) * roomRows - 3; ++ty)
        for (int tx = rx * roomColumns + 3; tx < (rx + 1) * roomColumns - 3; ++tx) {
          dark += isDark(tileAt(tx, ty));
          if (!isBlocking(tileAt(tx, ty))) open = Spot{tx, ty};
        }
      if (open.x >= 0 && dark > bestDark) {
        bestDark = dark;
        best = open;
      }
    }
  player.x = int16_t(best.x * 16 + 8);
  player.y = int16_t(best.y * 16 + 8);
  player.light = 2;
  for (Monster& m : monsters) m.kind = 0;
  const int16_t kinds[] = {skeleton, fire, crawler, crawler, bat};
  for (int i = 0; i < 5; ++i) spawnMonster(int16_t(best.x - 2 + i), int16_t(best.y), kinds[i], 0, 0);
}

void drawOneFrame() {
  drawFrame();
  redrawStatusPanel();
}

void BM_GameDrawing(benchmark::State& state) {
  newGameInStartRoom();
  for (auto _ : state) {
    drawOneFrame();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_GameDrawing);

void BM_GameDrawingDark(benchmark::State& state) {
  newGameInADarkRoom();
  for (auto _ : state) {
    drawOneFrame();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_GameDrawingDark);

// The world's update and the hero's step, then the drawing: a frame of play
// as the game's loop makes it. The status panel is drawn when the world says
// it changed (a pick-up, a key), as in the game, not every frame.
void BM_FullFrame(benchmark::State& state) {
  newGameInStartRoom();
  redrawStatusPanel();
  const WorldScreens saved = worldScreens;
  worldScreens.redrawStatusPanel = redrawStatusPanel;
  player.walking = 1;
  for (auto _ : state) {
    player.facing = uint8_t((frameCounter / 20) & 7);
    stepWorld();
    drawFrame();
    if (player.dying) {
      newGameInStartRoom();
      redrawStatusPanel();
    }
    benchmark::ClobberMemory();
  }
  worldScreens = saved;
}
BENCHMARK(BM_FullFrame);

// One picture of a new game shown again and again in a 960 x 720 window by
// one of the ways the game has.
using ShowPicture = void (sdl::OffscreenPresent::*)(const uint8_t*, const uint8_t*);
void presentRepeatedly(benchmark::State& state, ShowPicture show) {
  newGameInStartRoom();
  drawOneFrame();
  sdl::OffscreenPresent window(960, 720);
  if (!window.ready()) return state.SkipWithError("no software renderer");
  for (auto _ : state) {
    (window.*show)(frameBuffer, defaultPalette.rgb);
    benchmark::ClobberMemory();
  }
}

// Everything the CPU does to show one picture in a 960 x 720 window, through
// SDL's software renderer into a surface (no GPU to flatter it).
void BM_Present960x720(benchmark::State& state) { presentRepeatedly(state, &sdl::OffscreenPresent::present); }
BENCHMARK(BM_Present960x720);

// The same picture scaled straight into the window's pixels, as the game
// shows it where OpenGL would run on the CPU (a virtual display).
void BM_PresentStraight960x720(benchmark::State& state) {
  presentRepeatedly(state, &sdl::OffscreenPresent::presentStraight);
}
BENCHMARK(BM_PresentStraight960x720);

void BM_Memcpy64000(benchmark::State& state) {
  std::vector<uint8_t> from(64000, 7), to(64000);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Memcpy64000);

void BM_MemcpyOutput960x720(benchmark::State& state) {
  std::vector<uint32_t> from(960 * 720, 0x123456), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyOutput960x720);

}  // namespace
