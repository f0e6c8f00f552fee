// The saved game to and from the page's files: the page downloads
// VELLMOR.SAV from the save folder itself, and brings one in through here,
// where the game's own loader looks at it before it replaces anything.
#include <cstdint>

#include "platform/web/webBackend.h"
#include "world/savedGame.h"

namespace {

// The first bytes of the page's file, and how long the whole file is.
struct Brought {
  uint8_t bytes[savedGameSize];
  uint32_t size = 0;
};
Brought brought;

}  // namespace

// Where the page puts the file's first bytes (at most a saved game's worth).
VELLMOR_PAGE_EXPORT uint8_t* vellmorSavedGameBuffer() { return brought.bytes; }

// Why the file of `size` bytes is not a saved game of this world, or null.
VELLMOR_PAGE_EXPORT const char* vellmorCheckSavedGame(uint32_t size) {
  brought.size = size;
  return savedGameFault(brought.bytes, size);
}

namespace {

// The page hears whether the file took the saved game's place (or the old
// one is kept: refused again if it was not a saved game, or not written).
void replaceSavedGame() {
  const bool replaced = savedGameFault(brought.bytes, brought.size) == nullptr && writeSavedGame(brought.bytes);
  web::tellPage("vellmorSavedGameReplaced", replaced ? 1 : 0);
}

}  // namespace

// The file checked above in the saved game's place, the page told how it went.
VELLMOR_PAGE_EXPORT void vellmorReplaceSavedGame() { web::runForThePage(replaceSavedGame); }
