// The kinds of monster and what sets each apart: one row per kind, read by
// the rules (monsters.cpp, placement.cpp, hero.cpp), the drawing, the bot and
// the map checker. HACKING.md walks through adding a kind.
#pragma once
#include <cstdint>

#include "world/worldSounds.h"
#include "world/worldState.h"

enum MonsterKind : int16_t { dragon = 1, fire = 2, skeleton = 3, crawler = 4, bat = 5 };
constexpr int monsterKindCount = 6;  // rows 1..5, and row 0 for any kind the game does not know

// Which of the update rules in monsters.cpp run a kind each frame.
enum class MonsterWay : uint8_t {
  none,      // a kind the game does not know (a damaged saved game): stands, harms no one
  breathes,  // the dragon: flies over walls, lines up with the hero, breathes fire
  carries,   // the bat: flies over walls, takes loose items and drops them
  walks,     // blocked by walls; goes home, alive, when the hero changes room
};

// How a kind strikes the hero.
enum class Harm : uint8_t {
  never,
  flame,         // a dragon's breath, reaching flameNear..flameFar on his row: he burns
  touch,         // within harmReach: he falls
  burningTouch,  // within harmReach: he burns
};

struct Reach {
  int16_t dx, dy;  // the largest distance across and down, in pixels
};

struct MonsterKindRow {
  const char* name;
  MonsterWay way;
  int16_t speed, diagonalSpeed;  // pixels per straight step; per axis on a diagonal one
  int8_t light;                  // the circle of light it carries
  bool keepsColour;              // its placed colour is its identity (the dragons); others take 0
  int8_t carriesAtStart;         // item kind it is placed holding, 0 none
  int16_t slainBy;               // the held item kind whose swing slays it
  uint16_t swingOdds;            // a swing in reach slays 1 time in this many (1: always)
  Reach swingReach;              // how near the hero must be to swing at it
  SoundEffect slainSound;
  Harm harm;
  Reach harmReach;       // for a touch
  int16_t wardedBy;      // a held item kind it cannot harm, 0 none
  bool freedAfterDeath;  // its slot is freed once its death is shown, unless it respawns
};

// The row of a kind; row 0 for 0, a negative or an unknown kind.
const MonsterKindRow& monsterKindRow(int16_t kind);
inline bool isMonsterKind(int16_t kind) { return kind > 0 && kind < monsterKindCount; }
inline bool walks(int16_t kind) { return monsterKindRow(kind).way == MonsterWay::walks; }

// A dragon's breath counts up from 1: it winds up (stands still and cannot be
// hit) until breathFireFirst, then breathes fire, whose flame reaches from
// flameNear to flameFar pixels ahead of it on the hero's row.
constexpr int breathFireFirst = 11, breathFireLast = 26;
constexpr int flameNear = 32, flameFar = 50, flameHeight = 4;
inline bool windingUp(const Monster& m) { return m.breath >= 1 && m.breath < breathFireFirst; }
inline bool breathingFire(const Monster& m) { return m.breath >= breathFireFirst && m.breath <= breathFireLast; }
inline bool withinFlame(int dx) { return dx >= flameNear && dx <= flameFar; }
// The colour of the dragon that came back from death, which knows it again.
constexpr int16_t revivedDragonColour = -32;
