/*
 * Holds one row per monster kind, in kind order, so a kind's number is its index; row 0 stands for
 * the kind the game does not know. Every lookup goes through monsterKindRow.
 */
#include "world/monsterKinds.h"

namespace {

// Used for every harm reach whose harm is not a touch (the dragon's flame, the bat and the unknown
// kind never touching), and for the unknown kind's swing.
constexpr Reach noReach{-1, -1};
// Shared by the three touching kinds (fire, skeleton, crawler), so their harm reaches cannot
// differ.
constexpr Reach touchReach{6, 4};

// clang-format off
constexpr MonsterKindRow rows[monsterKindCount] = {
    // name      way                   speed light colour carries        slain by        odds swing    slain sound        harm                 reach       warded by       freed
    {"unknown",  MonsterWay::none,     3, 2, 0, true,  0,              0,              1,  noReach,  silence,           Harm::never,        noReach,    0,              false},
    {"dragon",   MonsterWay::breathes, 3, 2, 3, true,  0,              weaponKind,     40, {20, 6},  dragonSlainSound,  Harm::flame,        noReach,    flameproofKind, false},
    {"fire",     MonsterWay::walks,    2, 1, 2, false, 0,              fireWeaponKind, 1,  {8, 6},   monsterSlainSound, Harm::burningTouch, touchReach, 0,              true},
    {"skeleton", MonsterWay::walks,    2, 1, 0, false, 0,              weaponKind,     1,  {8, 6},   monsterSlainSound, Harm::touch,        touchReach, wardKind,       false},
    {"crawler",  MonsterWay::walks,    1, 1, 0, false, 0,              wardKind,       1,  {8, 6},   monsterSlainSound, Harm::touch,        touchReach, 0,              true},
    {"bat",      MonsterWay::carries,  3, 2, 0, false, flameproofKind, weaponKind,     30, {10, 6},  monsterSlainSound, Harm::never,        noReach,    0,              false},
};
// clang-format on

}  // namespace

// Only kinds 1..5 index by themselves; 0, -1 or 7 all read row 0, which stands still and never
// harms.
const MonsterKindRow& monsterKindRow(int16_t kind) { return rows[isMonsterKind(kind) ? kind : 0]; }
