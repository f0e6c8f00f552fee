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
    scriptRandom(nullptr, 0);
    seedRandom(99);
    newGame();
  }
  static std::vector<uint8_t> snapshot() {
    std::vector<uint8_t> bytes(savedGameSize);
    encodeSavedGame(bytes.data());
    return bytes;
  }
  static std::string fileBytes(const char* name) {
    std::ifstream file(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  static void playFrames(int frames) {
    player.walking = 1;
    player.facing = 2;
    for (int f = 0; f < frames; ++f) stepWorld();
  }
};

TEST_F(SavedGameTest, TheFileHoldsTheRecordsFieldByFieldLittleEndian) {
  player.x = 0x1234;
  player.keys = 0x000007FF;
  player.reserved2 = -2;
  items[1].kind = 0x0165;
  monsters[1].homeY = -300;
  monsters[99].carryDelay = -7;
  const std::vector<uint8_t> bytes = snapshot();
  EXPECT_EQ(bytes[12], 0x34);
  EXPECT_EQ(bytes[13], 0x12);
  EXPECT_EQ(bytes[26], 0xFF);
  EXPECT_EQ(bytes[27], 0x07);
  EXPECT_EQ(bytes[28], 0);
  EXPECT_EQ(bytes[30], 0xFE);
  EXPECT_EQ(bytes[31], 0xFF);
  EXPECT_EQ(bytes[32 + 32 + 10], 0x65);
  EXPECT_EQ(bytes[32 + 32 + 11], 0x01);
  EXPECT_EQ(bytes[4832 + 32 + 16], uint8_t(-300 & 0xFF));
  EXPECT_EQ(bytes[4832 + 32 + 17], uint8_t((-300 >> 8) & 0xFF));
  EXPECT_EQ(bytes[8031], uint8_t(-7));
}

TEST_F(SavedGameTest, SaveAndRestoreBringBackEveryByte) {
  playFrames(40);
  player.keys = 0x155;
  monsters[5].deathFrame = 1;
  const std::vector<uint8_t> saved = snapshot();
  ASSERT_TRUE(saveGame());
  EXPECT_EQ(fileBytes("VELLMOR.SAV"), std::string(saved.begin(), saved.end()));
  EXPECT_FALSE(std::filesystem::exists("VELLMOR.$$$"));

  playFrames(25);
  seedRandom(5);
  newGame();
  ASSERT_NE(snapshot(), saved);
  EXPECT_EQ(restoreGame(), RestoreResult::restored);
  EXPECT_EQ(snapshot(), saved);
  EXPECT_EQ(player.walking, 1) << "a walking hero walks on";
}

TEST_F(SavedGameTest, AnythingButAWholeSavedGameLeavesTheWorldAlone) {
  const std::vector<uint8_t> before = snapshot();
  EXPECT_EQ(restoreGame(), RestoreResult::missing);
  EXPECT_EQ(console(), "") << "no failure line for a file that is simply not there";
  std::ofstream("VELLMOR.SAV", std::ios::binary) << std::string(100, 'x');
  EXPECT_EQ(restoreGame(), RestoreResult::incomplete);
  EXPECT_EQ(snapshot(), before);
  std::ofstream("VELLMOR.SAV", std::ios::binary) << std::string(8031, '\0');
  EXPECT_EQ(restoreGame(), RestoreResult::incomplete);
  EXPECT_EQ(snapshot(), before);
}

TEST_F(SavedGameTest, ASavedGameThatCannotBeReadIsNotCalledMissing) {
  const std::vector<uint8_t> before = snapshot();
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
  std::ofstream("VELLMOR.SAV", std::ios::binary) << std::string(saved.begin(), saved.end()) << "trailing";
  playFrames(10);
  EXPECT_EQ(restoreGame(), RestoreResult::restored);
  EXPECT_EQ(snapshot(), saved);
}

TEST_F(SavedGameTest, AFailedSaveIsReportedAndKeepsTheOldOne) {
  std::filesystem::create_directory("VELLMOR.SAV");  // cannot be replaced by a file
  EXPECT_FALSE(saveGame());
  EXPECT_TRUE(std::filesystem::is_directory("VELLMOR.SAV"));
  EXPECT_FALSE(std::filesystem::exists("VELLMOR.$$$"));
}

TEST_F(SavedGameTest, SavingReplacesTheWholeFile) {
  std::ofstream("VELLMOR.SAV", std::ios::binary) << std::string(9000, 'o');
  ASSERT_TRUE(saveGame());
  EXPECT_EQ(std::filesystem::file_size("VELLMOR.SAV"), 8032u);
}

}  // namespace

namespace {

TEST_F(SavedGameTest, TheWorldIsTheSameForTheSameSeed) {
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
