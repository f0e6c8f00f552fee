/*
 * Checks the saved game on the headless platform: encoding the world into a fixed 8032-byte image,
 * writing it to VELLMOR.SAV, reading it back, and judging an image from elsewhere before it is
 * taken. Each test starts from a seeded new game, and snapshot encodes the world without touching
 * the disk, so comparing snapshots shows whether a restore changed anything. The file tests cover
 * a missing, short, unreadable, longer or blocked file, and check that a failed save keeps the old
 * file and leaves no temporary one. Two forked processes saving at once check that a reader only
 * ever sees one whole image.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/headlessTest.h"
#include "world/placement.h"
#include "world/savedGame.h"
#include "world/worldFixture.h"
#include "world/worldStep.h"

namespace {

// The world on the headless platform, in a folder of its own.
class SavedGameTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    clearWorldState();
    worldScreens = WorldScreens{[] {}, [] {}, [] {}};
    // Clearing the script before seeding leaves every draw to the seed, so each test's new game is
    // the same world.
    scriptRandom(nullptr, 0);
    seedRandom(99);
    newGame();
  }
  static std::vector<uint8_t> snapshot() {
    // 8032 bytes: a 32-byte hero record, then 150 item records and 100 monster records of 32 bytes
    // each, as the offsets below show.
    std::vector<uint8_t> bytes(savedGameSize);
    encodeSavedGame(bytes.data());
    return bytes;
  }
  static std::string fileBytes(const char* name) {
    std::ifstream file(name, std::ios::binary);
    // Reads the whole file into a string; a file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  static std::vector<std::string> namesHere() {
    std::vector<std::string> names;
    // Lists the current folder, so a temporary file left behind shows up as a second name.
    for (const auto& entry : std::filesystem::directory_iterator("."))
      names.push_back(entry.path().filename().string());
    return names;
  }
  static void playFrames(int frames) {
    // The hero walks with facing 2, so the world changes from frame to frame.
    player.walking = 1;
    player.facing = 2;
    for (int f = 0; f < frames; ++f) stepWorld();
  }
};

TEST_F(SavedGameTest, TheFileHoldsTheRecordsFieldByFieldLittleEndian) {
  // Each value is written low byte first at its field's offset: player.x 0x1234 at byte 12 becomes
  // 0x34 then 0x12.
  player.x = 0x1234;
  player.keys = 0x000007FF;
  player.reserved2 = -2;
  items[1].kind = 0x0165;
  monsters[1].homeY = -300;
  // Monster 99's last field is byte 4832 + 99 * 32 + 31 = 8031, the image's final byte.
  monsters[99].carryDelay = -7;
  const std::vector<uint8_t> bytes = snapshot();
  EXPECT_EQ(bytes[12], 0x34);
  EXPECT_EQ(bytes[13], 0x12);
  // keys 0x7FF writes 0xFF and 0x07 with 0 at byte 28, and reserved2's -2 is 0xFE, 0xFF at byte
  // 30.
  EXPECT_EQ(bytes[26], 0xFF);
  EXPECT_EQ(bytes[27], 0x07);
  EXPECT_EQ(bytes[28], 0);
  EXPECT_EQ(bytes[30], 0xFE);
  EXPECT_EQ(bytes[31], 0xFF);
  // Items start after the hero at byte 32 with kind at offset 10, so item 1's kind sits at 32 + 32
  // + 10 = 74.
  EXPECT_EQ(bytes[32 + 32 + 10], 0x65);
  EXPECT_EQ(bytes[32 + 32 + 11], 0x01);
  // Monsters start at 4832; monster 1's homeY is at offset 16, stored as the low and high bytes of
  // -300 in two's complement.
  EXPECT_EQ(bytes[4832 + 32 + 16], uint8_t(-300 & 0xFF));
  EXPECT_EQ(bytes[4832 + 32 + 17], uint8_t((-300 >> 8) & 0xFF));
  EXPECT_EQ(bytes[8031], uint8_t(-7));
}

TEST_F(SavedGameTest, SaveAndRestoreBringBackEveryByte) {
  playFrames(40);
  player.keys = 0x155;
  // These are changed after the frames so the image holds values a new game would not produce.
  monsters[5].deathFrame = 1;
  const std::vector<uint8_t> saved = snapshot();
  ASSERT_TRUE(saveGame());
  // The file must hold exactly the encoded image, with nothing before or after it.
  EXPECT_EQ(fileBytes("VELLMOR.SAV"), std::string(saved.begin(), saved.end()));
  EXPECT_EQ(namesHere(), std::vector<std::string>{"VELLMOR.SAV"}) << "no temporary file is left";

  playFrames(25);
  // A new seed and a new game replace the world, which is checked to differ before it is restored.
  seedRandom(5);
  newGame();
  ASSERT_NE(snapshot(), saved);
  EXPECT_EQ(restoreGame(), RestoreResult::restored);
  EXPECT_EQ(snapshot(), saved);
  // Restoring brings back walking, so the hero carries on from the saved frame.
  EXPECT_EQ(player.walking, 1) << "a walking hero walks on";
}

TEST_F(SavedGameTest, AnythingButAWholeSavedGameLeavesTheWorldAlone) {
  const std::vector<uint8_t> before = snapshot();
  // With no file the result is missing and nothing is printed, unlike the other failures.
  EXPECT_EQ(restoreGame(), RestoreResult::missing);
  EXPECT_EQ(console(), "") << "no failure line for a file that is simply not there";
  // An empty file is what a save cut off at its start leaves: incomplete, as
  // readable as any other.
  for (const size_t size : {0, 100, 8031}) {
    // Files of 0, 100 and 8031 bytes, all short of 8032, count as incomplete and restore nothing.
    std::ofstream("VELLMOR.SAV", std::ios::binary) << std::string(size, 'x');
    EXPECT_EQ(restoreGame(), RestoreResult::incomplete) << size << " bytes";
    EXPECT_EQ(snapshot(), before) << size << " bytes";
  }
}

TEST_F(SavedGameTest, ASavedGameThatCannotBeReadIsNotCalledMissing) {
  const std::vector<uint8_t> before = snapshot();
  // A folder under the save's name exists but cannot be read as a file, so the result is
  // unreadable rather than missing.
  std::filesystem::create_directory("VELLMOR.SAV");
  EXPECT_EQ(restoreGame(), RestoreResult::unreadable);
  std::filesystem::remove("VELLMOR.SAV");
  std::filesystem::create_directory("vellmor.sav");  // the lower-case name is looked for too
  EXPECT_EQ(restoreGame(), RestoreResult::unreadable);
  std::filesystem::remove("vellmor.sav");
  EXPECT_EQ(snapshot(), before);
}

TEST_F(SavedGameTest, ALongerFileIsReadForItsFirst8032Bytes) {
  const std::vector<uint8_t> saved = snapshot();
  // Bytes after a whole image are ignored; the frames played after writing show that the restore
  // really replaced the world.
  std::ofstream("VELLMOR.SAV", std::ios::binary) << std::string(saved.begin(), saved.end()) << "trailing";
  playFrames(10);
  EXPECT_EQ(restoreGame(), RestoreResult::restored);
  EXPECT_EQ(snapshot(), saved);
}

TEST_F(SavedGameTest, AFailedSaveIsReportedAndKeepsTheOldOne) {
  std::filesystem::create_directory("VELLMOR.SAV");  // cannot be replaced by a file
  EXPECT_FALSE(saveGame());
  EXPECT_TRUE(std::filesystem::is_directory("VELLMOR.SAV"));
  EXPECT_EQ(namesHere(), std::vector<std::string>{"VELLMOR.SAV"}) << "no temporary file is left";
  // rfind from position 0 checks that the console output begins with this text.
  EXPECT_EQ(console().rfind("The game could not be saved: VELLMOR.SAV: ", 0), 0u) << console();
}

// A saved game brought from elsewhere is looked at before it replaces the
// player's own: the game's own images pass, a file that is not one is
// refused with its reason.
TEST_F(SavedGameTest, ASavedGameFromElsewhereIsRefusedForWhatTheGameCouldNotHaveSaved) {
  playFrames(40);
  std::vector<uint8_t> own = snapshot();
  // savedGameFault returns null for an image it accepts and a reason string otherwise.
  EXPECT_EQ(savedGameFault(own.data(), own.size()), nullptr) << "a game after forty frames";
  own.resize(9000, 'x');
  EXPECT_EQ(savedGameFault(own.data(), own.size()), nullptr) << "a longer file, read for its first 8032 bytes";
  player.solid = 0;  // debug mode's ghost may stand (and save) outside the world
  player.x = -40;
  player.heldItem = crownKind;
  EXPECT_EQ(savedGameFault(snapshot().data(), savedGameSize), nullptr) << "a ghost outside the world";

  struct Damage {
    const char* what;
    size_t offset, width;  // of a little-endian value in the image
    int16_t value;
    const char* reason;
  };
  // Record starts and kind offsets: items at byte 32 with kind at 10, monsters at 4832 with kind
  // at 8; item 7's kind, for example, is at 32 + 224 + 10 = 266.
  const int item = 32, monster = 4832, kindAt = 10, monsterKindAt = 8;
  const Damage damages[] = {
      {"the hero holds kind 31", 6, 1, 31, "its hero holds something the game does not know"},
      {"the first item slot is filled", item + kindAt, 2, keyKind(1), "its tables are not the game's"},
      {"the first monster slot is filled", monster + monsterKindAt, 2, 1, "its tables are not the game's"},
      {"an item of kind 99", item + 32 * 7 + kindAt, 2, 99, "it holds an item the game does not know"},
      {"an item of kind 414", item + 32 * 149 + kindAt, 2, 414, "it holds an item the game does not know"},
      {"a monster of kind 6", monster + 32 * 99 + monsterKindAt, 2, 6, "it holds a monster the game does not know"},
      {"a monster of kind -1", monster + 32 * 3 + monsterKindAt, 2, -1, "it holds a monster the game does not know"},
  };
  for (const Damage& damage : damages) {
    std::vector<uint8_t> bytes = snapshot();
    // Writes the value low byte first over width bytes: 414 is 0x019E, written as 0x9E then 0x01,
    // and -1 becomes 0xFF, 0xFF.
    for (size_t i = 0; i < damage.width; ++i) bytes[damage.offset + i] = uint8_t(uint16_t(damage.value) >> (8 * i));
    const char* fault = savedGameFault(bytes.data(), bytes.size());
    // A null fault is shown as (taken), so a failure message says the damaged image was accepted.
    EXPECT_STREQ(fault ? fault : "(taken)", damage.reason) << damage.what;
  }
  const std::vector<uint8_t> whole = snapshot();
  // Every length under 8032, down to 0, gets the reason for a short image.
  for (const size_t size : {size_t(0), size_t(1), size_t(8031)})
    EXPECT_STREQ(savedGameFault(whole.data(), size), "it is shorter than a saved game") << size << " bytes";
  const std::vector<uint8_t> text(8032, 'v');
  // A file of text only has to get some reason, not a particular one.
  EXPECT_NE(savedGameFault(text.data(), text.size()), nullptr) << "a file of text";
}

// What the page reads to see whether anything in play is unsaved: the file's
// bytes, the world left alone.
TEST_F(SavedGameTest, ReadingTheSavedGameLeavesTheWorldAlone) {
  uint8_t bytes[savedGameSize];
  // Before any save the file is missing; readSavedGame fills only the buffer it is given.
  EXPECT_EQ(readSavedGame(bytes), RestoreResult::missing);
  const std::vector<uint8_t> saved = snapshot();
  ASSERT_TRUE(saveGame());
  playFrames(10);
  const std::vector<uint8_t> now = snapshot();
  EXPECT_EQ(readSavedGame(bytes), RestoreResult::restored);
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + savedGameSize), saved);
  // What is read equals the saved image, while the world keeps the ten frames played since the
  // save.
  EXPECT_EQ(snapshot(), now);
}

TEST_F(SavedGameTest, SavingReplacesTheWholeFile) {
  // A longer old file must be cut down, not overwritten in place, so its size drops from 9000 to
  // 8032.
  std::ofstream("VELLMOR.SAV", std::ios::binary) << std::string(9000, 'o');
  ASSERT_TRUE(saveGame());
  EXPECT_EQ(std::filesystem::file_size("VELLMOR.SAV"), 8032u);
}

// Two copies of the game saving over and over in one folder, started at
// once: every save succeeds, the file is never seen anything but missing or
// one copy's whole saved game, and one copy's saved game is left.
TEST_F(SavedGameTest, TwoCopiesSavingInOneFolderLeaveOneWholeSavedGame) {
  constexpr int savesEach = 200;
  int start[2];
  // The pipe is a start signal: the children block on reading it until every write end is closed.
  ASSERT_EQ(::pipe(start), 0);
  std::string worlds[2];
  pid_t copies[2] = {-1, -1};
  for (int copy = 0; copy < 2; ++copy) {
    // Each copy gets its own world, seed 11 with no frames or seed 12 with 20, so the two images
    // differ.
    seedRandom(uint32_t(11 + copy));
    newGame();
    playFrames(20 * copy);
    const std::vector<uint8_t> bytes = snapshot();
    worlds[copy].assign(bytes.begin(), bytes.end());
    copies[copy] = ::fork();
    if (copies[copy] == 0) {
      ::close(start[1]);
      char go;
      // read returns 0 at end of file once every write end is closed, which is why each child
      // first closes its own; the loop retries only reads that fail, such as interrupted ones.
      while (::read(start[0], &go, 1) < 0) {}  // both begin when the pipe closes
      // Each child reports its failed saves as its exit status, capped at 100.
      int failed = 0;
      for (int save = 0; save < savesEach; ++save) failed += saveGame() ? 0 : 1;
      ::_exit(std::min(failed, 100));
    }
  }
  EXPECT_NE(worlds[0], worlds[1]);
  ::close(start[0]);
  ::close(start[1]);

  int looks = 0, badLooks = 0, running = 0;
  for (const pid_t copy : copies) running += copy > 0 ? 1 : 0;
  int failedSaves[2] = {-1, -1};
  while (running > 0) {
    // Polls the file while the children run: a file that cannot be opened counts as missing, and
    // anything read must equal one of the two images.
    std::ifstream file("VELLMOR.SAV", std::ios::binary);
    const std::string seen(std::istreambuf_iterator<char>(file), {});
    ++looks;
    if (file.is_open() && seen != worlds[0] && seen != worlds[1]) ++badLooks;
    for (int copy = 0; copy < 2; ++copy) {
      int status = 0;
      // WNOHANG lets the loop keep reading the file until each child is reaped; a reaped child's
      // entry is set to 0 so later passes skip it.
      if (copies[copy] <= 0 || ::waitpid(copies[copy], &status, WNOHANG) != copies[copy]) continue;
      // A child that did not exit normally records -1 and fails the checks below.
      failedSaves[copy] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      copies[copy] = 0;
      --running;
    }
  }
  EXPECT_EQ(failedSaves[0], 0) << "saves that failed in the first copy";
  EXPECT_EQ(failedSaves[1], 0) << "saves that failed in the second copy";
  EXPECT_EQ(badLooks, 0) << "of " << looks << " looks at the file while they saved";
  const std::string last = fileBytes("VELLMOR.SAV");
  EXPECT_EQ(last.size(), size_t(savedGameSize));
  // Either copy's image may be the last, whichever finished saving last.
  EXPECT_TRUE(last == worlds[0] || last == worlds[1]);
  EXPECT_EQ(namesHere(), std::vector<std::string>{"VELLMOR.SAV"}) << "no temporary file is left";
}

}  // namespace

namespace {

TEST_F(SavedGameTest, TheWorldIsTheSameForTheSameSeed) {
  // Runs 600 frames from a seed: the same seed must give a byte-equal image and the next seed a
  // different one.
  auto run = [](uint32_t seed) {
    clearWorldState();
    seedRandom(seed);
    newGame();
    playFrames(600);
    return snapshot();
  };
  const std::vector<uint8_t> first = run(4242);
  EXPECT_EQ(run(4242), first);
  EXPECT_NE(run(4243), first);
}

}  // namespace
