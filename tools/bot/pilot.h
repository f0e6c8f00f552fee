// The bot's hands: once a frame, after the game has drawn it, the pilot
// reads the world and presses or lets go of keys for the next tick, as a
// player at the keyboard would. It never writes the world.
#pragma once
#include <cstdint>
#include <string>

#include "world/monsterKinds.h"

struct PilotFigures {
  uint32_t frames = 0;  // frames of play seen
  uint32_t deaths = 0;
  uint32_t reloads = 0;
  uint32_t saves = 0;
  uint32_t newGames = 0;                      // started over: the saved game was lost
  uint32_t wonAtFrame = 0;                    // 0: not won
  uint32_t slain[monsterKindCount] = {};      // by monster kind: seen dying within a swing of the hero
  uint32_t deathsBy[monsterKindCount] = {};   // by the kind of the nearest monster that could strike
  uint32_t cameClose[monsterKindCount] = {};  // by kind: monsters that could strike seen within 40 pixels
  uint32_t waitingFrames = 0;                 // standing or stepping aside for a monster
  std::string lastDeath;                      // where and to what
};

const char* monsterName(int16_t kind);  // "dragon" ... "bat"

struct PilotOptions {
  bool verbose = false;
  uint32_t frameLimit = 200000;         // then it gives up: the run ends
  uint32_t traceFrom = 0, traceTo = 0;  // frames whose every decision is printed
};

// Hooks the pilot into the game loop; call before the game runs.
void startPilot(const PilotOptions& options);
const PilotFigures& pilotFigures();
