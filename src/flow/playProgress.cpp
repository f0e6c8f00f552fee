/*
 * Compares the saved-game encoding of the world now with a marked encoding, field range by field
 * range, using only the fields that count as progress. startPlayProgress marks a game as it
 * begins. notePlayProgress reloads the mark from the saved game whenever the host reports more
 * replaced files, then tells the host saved or unsaved. The offsets take the encoding to hold the
 * Player, then itemSlots Items, then monsterSlots Monsters.
 */
#include "flow/playProgress.h"

#include <cstddef>
#include <cstring>

#include "platform/files.h"
#include "platform/gameProgress.h"
#include "world/savedGame.h"
#include "world/worldState.h"

namespace {

struct Mark {
  uint8_t image[savedGameSize];  // what leaving loses nothing against
  uint32_t filesSeen = 0;        // files replaced when it was last looked at
};
Mark mark;

constexpr size_t itemsAt = sizeof(Player), monstersAt = itemsAt + sizeof(Item) * itemSlots;

bool sameBytes(const uint8_t* a, const uint8_t* b, size_t offset, size_t count) {
  return std::memcmp(a + offset, b + offset, count) == 0;
}

bool sameHero(const uint8_t* a, const uint8_t* b) {
  return sameBytes(a, b, offsetof(Player, colourShift), 2) &&  // and the light
         sameBytes(a, b, offsetof(Player, heldItem), 1) && sameBytes(a, b, offsetof(Player, solid), 2) &&
         sameBytes(a, b, offsetof(Player, x), 4) && sameBytes(a, b, offsetof(Player, keys), 4);
}

bool sameItem(const uint8_t* a, const uint8_t* b) {
  return sameBytes(a, b, offsetof(Item, x), 4) && sameBytes(a, b, offsetof(Item, kind), 2);
}

bool sameMonster(const uint8_t* a, const uint8_t* b) {
  const size_t death = offsetof(Monster, deathFrame);
  // Only whether the death frame is zero matters, so a death animation that moves on is not
  // progress.
  return sameBytes(a, b, offsetof(Monster, kind), 2) && (a[death] == 0) == (b[death] == 0) &&
         sameBytes(a, b, offsetof(Monster, respawns), 2);  // and what a bat carries
}

bool sameProgress(const uint8_t* a, const uint8_t* b) {
  if (!sameHero(a, b)) return false;
  for (size_t slot = 0; slot < itemSlots; ++slot)
    if (!sameItem(a + itemsAt + slot * sizeof(Item), b + itemsAt + slot * sizeof(Item))) return false;
  for (size_t slot = 0; slot < monsterSlots; ++slot)
    if (!sameMonster(a + monstersAt + slot * sizeof(Monster), b + monstersAt + slot * sizeof(Monster))) return false;
  return true;
}

}  // namespace

void startPlayProgress() {
  if (!platform::gameProgressHeard()) return;
  encodeSavedGame(mark.image);
  mark.filesSeen = platform::replacedFileCount();
  platform::tellGameProgress(platform::GameProgress::saved);
}

void notePlayProgress() {
  if (!platform::gameProgressHeard()) return;
  // Any change in the count of replaced files, from a save of the game's own or from outside,
  // rereads the saved game. A read that does not restore keeps the old mark.
  if (platform::replacedFileCount() != mark.filesSeen) {
    mark.filesSeen = platform::replacedFileCount();
    uint8_t saved[savedGameSize];
    if (readSavedGame(saved) == RestoreResult::restored) std::memcpy(mark.image, saved, sizeof saved);
  }
  uint8_t now[savedGameSize];
  encodeSavedGame(now);
  // Each frame reports again, whether or not the answer changed.
  platform::tellGameProgress(sameProgress(now, mark.image) ? platform::GameProgress::saved
                                                           : platform::GameProgress::unsaved);
}

void endPlayProgress() { platform::tellGameProgress(platform::GameProgress::noGame); }
