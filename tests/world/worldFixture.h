// A world to test the rules on: a map of lit floor (tile 2) that a test can
// build walls into, empty tables, the screens' calls counted, the last sound
// effect kept, and the random numbers either seeded or scripted draw by draw.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "world/monsterKinds.h"
#include "world/random.h"
#include "world/worldScreens.h"
#include "world/worldSounds.h"
#include "world/worldState.h"

inline int statusRedraws = 0, rescues = 0, victories = 0;
inline SoundEffect lastSound = silence;  // the last effect the rules started

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clearWorldState();
    std::memset(map_.tiles, 2, sizeof map_.tiles);
    worldMap = &map_;
    statusRedraws = rescues = victories = 0;
    worldScreens = WorldScreens{[] { ++statusRedraws; }, [] { ++rescues; }, [] { ++victories; }};
    lastSound = silence;
    worldSounds.startSound = [](SoundEffect effect) { lastSound = effect; };
    seedRandom(12345);
    scriptRandom(nullptr, 0);
    player.solid = 1;
    spawnLoose = 1;
  }
  void TearDown() override {
    scriptRandom(nullptr, 0);
    worldMap = nullptr;
  }

  static void setTile(int tx, int ty, uint8_t tile) { worldMap->tiles[tx * mapRows + ty] = tile; }

  // The next draws, each with the range the rules must ask for.
  void script(std::vector<ScriptedDraw> draws) {
    static const ScriptedDraw none{0, 0};
    draws_ = std::move(draws);
    scriptRandom(draws_.empty() ? &none : draws_.data(), int(draws_.size()));
  }
  // Every scripted draw made, in order, and no other.
  void expectScriptDone() {
    EXPECT_EQ(firstUnexpectedDraw(), -1) << "a draw the rules should not make, or of another range";
    EXPECT_EQ(scriptedDrawsUsed(), int(draws_.size())) << "draws left over";
  }

  static Monster& placeMonster(int slot, int16_t kind, int16_t x, int16_t y) {
    Monster& m = monsters[slot];
    m = Monster{};
    m.kind = kind;
    m.x = m.homeX = x;
    m.y = m.homeY = y;
    m.speed = monsterKindRow(kind).speed;
    m.diagonalSpeed = monsterKindRow(kind).diagonalSpeed;
    return m;
  }

  static Item& placeItem(int slot, int16_t kind, int16_t x, int16_t y) {
    Item& item = items[slot];
    item = Item{};
    item.kind = kind;
    item.x = x;
    item.y = y;
    if (isGateKind(kind)) item.state = -1;
    return item;
  }

 private:
  WorldMap map_;
  std::vector<ScriptedDraw> draws_;
};
