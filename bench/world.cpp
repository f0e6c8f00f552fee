// One frame of the world as the game loop runs it: every monster of a new
// game updated, then the hero's step; beside a copy of one screen's bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "world/placement.h"
#include "world/random.h"
#include "world/worldState.h"
#include "world/worldStep.h"

namespace {

// Floors everywhere, with a wall round every room so that walkers bump.
WorldMap benchMap() {
  WorldMap map{};
  for (int tx = 0; tx < mapColumns; ++tx)
    for (int ty = 0; ty < mapRows; ++ty)
      map.tiles[tx * mapRows + ty] = (tx % roomColumns == 0 || ty % roomRows == 0) ? 7 : 2;
  return map;
}

void BM_WorldFrame(benchmark::State& state) {
  static WorldMap map = benchMap();
  worldMap = &map;
  seedRandom(2024);
  newGame();
  player.walking = 1;
  for (auto _ : state) {
    stepWorld();
    player.facing = uint8_t((frameCounter / 40) & 7);
    if (player.dying) {
      newGame();
      player.walking = 1;
    }
  }
  worldMap = nullptr;
}
BENCHMARK(BM_WorldFrame);

void BM_CopyScreen(benchmark::State& state) {
  std::vector<uint8_t> from(64000, 7), to(64000);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyScreen);

}  // namespace
