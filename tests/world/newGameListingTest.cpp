// Every monster and item a new game places, field by field, against a
// listing made once and checked by hand (tests/golden/new-game.txt), so a
// change to any placement table shows as a changed line.
#include <fstream>
#include <sstream>
#include <string>

#include "world/placement.h"
#include "world/worldFixture.h"

namespace {

using NewGameListingTest = WorldTest;

// Writes one line per monster. Kinds 1 to 5 are named from the table and any other kind prints as
// ?. The tile is the pixel place divided by 16, so x 1000 gives tile 62.
std::string monsterLine(int slot, const Monster& m) {
  static const char* const names[] = {"-", "dragon", "fire", "skeleton", "crawler", "bat"};
  std::ostringstream line;
  line << "M" << slot << " " << (m.kind >= 1 && m.kind <= 5 ? names[m.kind] : "?") << " tile (" << m.x / 16 << ","
       << m.y / 16 << ") at " << m.x << "," << m.y << " home " << m.homeX << "," << m.homeY << " colour "
       << m.colourShift << " light " << int(m.light) << " speed " << m.speed << "/" << m.diagonalSpeed << " respawns "
       << int(m.respawns) << " carries " << int(m.carriedItem) << " direction " << m.direction << " moving "
       << int(m.moving);
  return line.str();
}

// As for monsters, the 8-bit fields are cast to int so they print as numbers rather than
// characters.
std::string itemLine(int slot, const Item& item) {
  std::ostringstream line;
  line << "I" << slot << " kind " << item.kind << " tile (" << item.x / 16 << "," << item.y / 16 << ") at " << item.x
       << "," << item.y << " state " << item.state << " colour " << int(item.colourShift) << " light "
       << int(item.light) << " offsets " << int(item.drawOffsetX) << "," << int(item.drawOffsetY) << " loose "
       << int(item.loose);
  return line.str();
}

// Lists only slots with a nonzero kind, monsters before items, then the hero and the globals. An
// empty slot therefore never changes the text.
std::string listing() {
  std::ostringstream text;
  text << "# A new game after seedRandom(1): every slot in use, then the hero and the draws' results.\n";
  for (int slot = 0; slot < monsterSlots; ++slot)
    if (monsters[slot].kind != 0) text << monsterLine(slot, monsters[slot]) << "\n";
  for (int slot = 0; slot < itemSlots; ++slot)
    if (items[slot].kind != 0) text << itemLine(slot, items[slot]) << "\n";
  text << "hero at " << player.x << "," << player.y << " holds " << int(player.heldItem) << " light "
       << int(player.light) << " solid " << int(player.solid) << " keys " << uint32_t{player.keys} << "\n";
  text << "revivalColour " << revivalColour << " spawnLoose " << int(spawnLoose) << " debugMode " << int(debugMode)
       << "\n";
  return text.str();
}

// Seeding with 1 and setting debugMode before newGame make every draw, and so the whole listing,
// repeat from run to run.
TEST_F(NewGameListingTest, EveryPlacementMatchesTheCheckedListing) {
  seedRandom(1);
  debugMode = 1;
  newGame();
  const std::string actual = listing();
  const std::string expectedPath = std::string(VELLMOR_GOLDEN_DIR) + "/new-game.txt";
  const std::string actualPath = std::string(VELLMOR_GOLDEN_DIR) + "/new-game-actual.txt";
  const char* update = std::getenv("VELLMOR_UPDATE_GOLDEN");
  // With the variable set to 1, the listing first overwrites the expected file, so the comparison
  // below then passes.
  if (update && std::string(update) == "1") std::ofstream(expectedPath) << actual;
  std::ifstream in(expectedPath);
  std::stringstream expected;
  expected << in.rdbuf();
  // On a match, any actual file left by an earlier failure is removed. Otherwise the new listing
  // is written beside the expected one for diffing, and the test fails.
  if (expected.str() == actual) {
    std::remove(actualPath.c_str());
    return;
  }
  std::ofstream(actualPath) << actual;
  ADD_FAILURE() << "the new game differs from " << expectedPath << "; see " << actualPath
                << " (diff them; scripts/golden makes it the listing once it is right)";
}

}  // namespace
