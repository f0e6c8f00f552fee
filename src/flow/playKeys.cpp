/*
 * Holds the table of play actions, each with its settings-file name, caption and the default scan
 * code the game's handler knows. bindPlayKey keeps each key on at most one action and refuses
 * reserved keys. buildPlayKeyMap turns the bindings into a 128-entry map the keyboard applies
 * before the handler sees a key. Key names come from the platform's key names, using the grey
 * key's name where the keypad shares one.
 */
#include "flow/playKeys.h"

#include "platform/keyNames.h"
#include "platform/keyboard.h"
#include "platform/scanCodes.h"

using namespace platform;

namespace {

// scanF(1) is scanF1; the F keys up to F10 are taken as consecutive codes, as the handler's
// dispatch takes them.
constexpr uint8_t scanF(int n) { return uint8_t(scanF1 + n - 1); }

// In the order the settings screen shows them. The keys are those of the
// game's keyboard handler (flow/keyboardHandler.cpp).
constexpr PlayActionRow rows[playActionCount] = {
    {"north", "North", scanKeypad8},
    {"north-east", "North-east", scanKeypad9},
    {"east", "East", scanKeypad6},
    {"south-east", "South-east", scanKeypad3},
    {"south", "South", scanKeypad2},
    {"south-west", "South-west", scanKeypad1},
    {"west", "West", scanKeypad4},
    {"north-west", "North-west", scanKeypad7},
    {"drop", "Drop", scanSpace},
    {"pause", "Pause", scanP},
    {"save", "Save", scanS},
    {"load", "Load", scanL},
    {"quit", "Quit", scanQ},
    {"colour", "Colour", scanC},
    {"about", "About", scanF(1)},
    {"sound", "Sound on/off", scanF(2)},
    {"colour-too", "Colour too", scanF(3)},
    {"instructions", "Instructions", scanF(4)},
    {"pacing", "Pacing", scanF(5)},
    {"pause-too", "Pause too", scanF(6)},
    {"debug-light", "Debug light", scanF(7)},
    {"debug-ghost", "Debug ghost", scanF(8)},
    {"debug-revive", "Debug revive", scanF(9)},
    {"debug-give-all", "Debug give all", scanF(10)},
    {"debug-mode", "Debug mode", scanBackspace},
};

// Names the player reads: the grey key's name for the keys the keypad and
// the grey block share.
bool sharedWithGreyKey(uint8_t key) {
  // The keypad keys from 7 to Dot have grey twins, except minus, plus and 5.
  return key >= scanKeypad7 && key <= scanKeypadDot && key != scanKeypadMinus && key != scanKeypadPlus &&
         key != scanKeypad5;
}

}  // namespace

// An action out of range reads row 0 (north) instead of failing.
const PlayActionRow& playActionRow(int action) { return rows[action >= 0 && action < playActionCount ? action : 0]; }

PlayKeys defaultPlayKeys() {
  PlayKeys keys{};
  for (int action = 0; action < playActionCount; ++action) keys.key[action] = rows[action].defaultKey;
  return keys;
}

bool reservedKey(uint8_t key) {
  switch (key) {
    case scanEsc:
    case scanF11:
    case scanF12:
    case scanCapsLock:
    case scanNumLock:
    case scanScrollLock:
    case greyPrefix & 0x7F: return true;  // 96: half of every grey key's bytes
    // Code 0 and every code above 127 are reserved too, so every key that reaches a map is an
    // index from 1 to 127.
    default: return key == 0 || key > 127;
  }
}

BindResult bindPlayKey(PlayKeys& keys, int action, uint8_t key, int& holder) {
  holder = -1;
  // holder stays -1 unless another action has the key.
  if (action < 0 || action >= playActionCount || reservedKey(key)) return BindResult::reserved;
  for (int other = 0; other < playActionCount; ++other)
    if (other != action && keys.key[other] == key) {
      holder = other;
      return BindResult::taken;
    }
  keys.key[action] = key;
  return BindResult::bound;
}

void buildPlayKeyMap(const PlayKeys& keys, uint8_t map[128]) {
  for (int code = 0; code < 128; ++code) map[code] = uint8_t(code);
  // The order matters: each code first maps to itself, then every default key is silenced, then
  // each bound key maps to its action's default. Example: north on S and save on Keypad 8 give
  // map[S] = Keypad 8 and map[Keypad 8] = S.
  for (const PlayActionRow& row : rows) map[row.defaultKey] = 0;
  for (int action = 0; action < playActionCount; ++action)
    if (!reservedKey(keys.key[action])) map[keys.key[action]] = rows[action].defaultKey;
}

void usePlayKeys(const PlayKeys& keys) {
  uint8_t map[128];
  buildPlayKeyMap(keys, map);
  setPlayKeyMap(map);
}

// Letters as printed on the keys: capitals.
std::string playKeyName(uint8_t key) {
  if (key == 0) return "none";
  std::string name = keyName(key, sharedWithGreyKey(key));
  // Only a single lower-case letter is changed, so "s" becomes "S" while "Space" is left as it is.
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') name[0] = char(name[0] - 'a' + 'A');
  return name;
}

bool playKeyByName(const std::string& name, uint8_t& key) {
  // keyByName's grey result is not used here.
  bool grey = false;
  return keyByName(name, key, grey);
}

bool playActionNamed(const std::string& name, int& action) {
  // When no action matches, action is left at playActionCount.
  for (action = 0; action < playActionCount; ++action)
    if (name == rows[action].name) return true;
  return false;
}
