// The keys of play the player may move: the eight directions and every
// command of the game's keyboard handler, each on one key of the player's
// choosing. Esc always asks to quit, F11 opens the settings and F12 takes a
// screenshot, whatever else is bound. The game's handler always receives
// the keys it was made for: the player's key is turned into the default key
// of its action on the way (platform::setPlayKeyMap).
#pragma once
#include <cstdint>
#include <string>

enum PlayAction : uint8_t {
  northAction,
  northEastAction,
  eastAction,
  southEastAction,
  southAction,
  southWestAction,
  westAction,
  northWestAction,
  dropAction,
  pauseAction,
  saveAction,
  loadAction,
  quitAction,
  colourAction,
  aboutAction,
  soundAction,
  colourTooAction,
  instructionsAction,
  pacingAction,
  pauseTooAction,
  debugLightAction,
  debugGhostAction,
  debugReviveAction,
  debugGiveAllAction,
  debugModeAction,
  playActionCount
};

struct PlayActionRow {
  const char* name;     // in the settings file: "north", "drop", ...
  const char* caption;  // on the settings screen
  uint8_t defaultKey;   // the scan code the handler knows it by
};
const PlayActionRow& playActionRow(int action);

// A key by scan code (1..127); the grey keys count as the keypad's keys they
// double, as they always did in play (Up is the keypad's 8).
struct PlayKeys {
  uint8_t key[playActionCount];
  bool operator==(const PlayKeys&) const = default;
};
PlayKeys defaultPlayKeys();

enum class BindResult : uint8_t { bound, reserved, taken };
// Puts `action` on `key`, unless the key is reserved (Esc, F11, F12, the
// lock keys, keys the game cannot tell apart) or another action has it
// (`holder` says which).
BindResult bindPlayKey(PlayKeys& keys, int action, uint8_t key, int& holder);
bool reservedKey(uint8_t key);

// The map the keyboard uses during play: each action's key becomes its
// default key; a default key no action is on any more does nothing; every
// other key is itself.
void buildPlayKeyMap(const PlayKeys& keys, uint8_t map[128]);
// Hands the keyboard the map for `keys`.
void usePlayKeys(const PlayKeys& keys);

// "Up", "S", "F5", "Space": as the settings file and the screen show a key
// ("none" for no key).
std::string playKeyName(uint8_t key);
// Any name a script may use for a key (platform/keyNames.h); false if none.
bool playKeyByName(const std::string& name, uint8_t& key);
// The action named so in the settings file; false if none.
bool playActionNamed(const std::string& name, int& action);
