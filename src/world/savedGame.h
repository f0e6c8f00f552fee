// The saved game VELLMOR.SAV: the hero's record, the item table and the
// monster table, 8032 bytes, little-endian, exactly as the world holds them.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int savedGameSize = 32 + 150 * 32 + 100 * 32;
static_assert(savedGameSize == 8032);

// missing: no file of that name; unreadable: something of that name that
// cannot be read (a folder, no permission, a failing disk); incomplete:
// shorter than a saved game.
enum class RestoreResult { restored, missing, unreadable, incomplete };

// Writes a new file beside the old one and then puts it in the old one's
// place, so a failed save never destroys the previous one, and two copies of
// the game saving in one folder leave one whole saved game. False on
// failure, with the reason on the console.
bool saveGame();
// The same for an image from elsewhere (checked first: savedGameFault).
bool writeSavedGame(const uint8_t bytes[savedGameSize]);
// Reads VELLMOR.SAV over the world only if the whole file is there;
// otherwise the world is left as it was.
RestoreResult restoreGame();
// VELLMOR.SAV's bytes, the world untouched (restored: the whole image is there).
RestoreResult readSavedGame(uint8_t bytes[savedGameSize]);

// Why a file of `size` bytes beginning with `bytes` is not a saved game of
// this world, or nullptr when the game would take it: a saved game from
// elsewhere (a download, another computer) is looked at before it replaces
// the player's own. What the game itself saves always passes: a whole image
// (a longer file's bytes beyond it are never read), the first slot of each
// table free, and the held item, every item and every monster of a kind the
// game knows. (Where the hero stands is not looked at: debug mode's ghost
// walks out of the world, and may save out there.)
const char* savedGameFault(const uint8_t* bytes, size_t size);

// The file's bytes, for the save and for the tests.
void encodeSavedGame(uint8_t out[savedGameSize]);
// The CRC-32 of that image of the world as it stands: how a recorded game
// ended, in eight hex digits.
uint32_t savedGameChecksum();
void decodeSavedGame(const uint8_t in[savedGameSize]);
