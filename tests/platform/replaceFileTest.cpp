#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/files.h"
#include "support/headlessTest.h"

namespace {

namespace fs = std::filesystem;

// Counts the calls of the hook by which the browser keeps its saved games,
// and of the one by which it keeps the settings.
int filesChanged = 0;
int hostFilesReplaced = 0;

class ReplaceFileTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    filesChanged = hostFilesReplaced = 0;
    platform::setFilesChangedHook([] { ++filesChanged; });
    platform::setHostFileHook([] { ++hostFilesReplaced; });
  }
  void TearDown() override {
    platform::setFilesChangedHook(nullptr);
    platform::setHostFileHook(nullptr);
    HeadlessTest::TearDown();
  }
  static void makeFile(const fs::path& path, const std::string& bytes, std::chrono::hours age = {}) {
    std::ofstream(path, std::ios::binary) << bytes;
    fs::last_write_time(path, fs::file_time_type::clock::now() - age);
  }
  static std::string contents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  static std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
      names.insert(entry.path().filename().string());
    return names;
  }
  static bool replace(const char* name, const std::string& bytes) {
    std::string reason;
    const bool done = platform::replaceFile(name, bytes.data(), bytes.size(), reason);
    EXPECT_TRUE(done) << reason;
    return done;
  }
};

// Another copy of the game may be writing its own temporary file this very
// moment; only a temporary file of the saved game's own pattern that has lain
// there an hour is a crashed save's leftover.
TEST_F(ReplaceFileTest, OnlyStaleTemporaryFilesOfTheSameFileAreRemoved) {
  struct Neighbour {
    const char* name;
    int hoursOld;
    bool kept;
  } const neighbours[] = {
      {"VELLMOR.SAV.4242.0badf00d.tmp", 0, true},     // another copy's save in progress
      {"VELLMOR.SAV.17.deadbeef.tmp", 2, false},      // left by a crash
      {"VELLMOR.SAV.17.deadbee.tmp", 2, true},        // not the pattern: seven digits
      {"VELLMOR.SAV.x17.deadbeef.tmp", 2, true},      // not a process number
      {"VELLMOR.SAV.17.DEADBEEF.tmp", 2, true},       // our digits are lower case
      {"VELLMOR.SAV.17.deadbeef.tmp.keep", 2, true},  // the pattern and more
      {"VELLMOR.SAV.old.tmp", 2, true},               // the player's own
      {"OTHER.SAV.17.deadbeef.tmp", 2, true},         // another file's
      {"VELLMOR.$$$", 2, true},                       // the name earlier versions saved through
  };
  std::set<std::string> kept = {"VELLMOR.SAV"};
  for (const Neighbour& n : neighbours) {
    makeFile(n.name, n.name, std::chrono::hours(n.hoursOld));
    if (n.kept) kept.insert(n.name);
  }
  const fs::file_time_type foreignTime = fs::last_write_time(neighbours[0].name);
  makeFile("VELLMOR.SAV", "old");

  ASSERT_TRUE(replace("VELLMOR.SAV", "new"));
  EXPECT_EQ(contents("VELLMOR.SAV"), "new");
  EXPECT_EQ(namesIn("."), kept) << "no temporary file of this save is left either";
  for (const Neighbour& n : neighbours) EXPECT_EQ(contents(n.name), n.kept ? n.name : "") << n.name;
  EXPECT_EQ(fs::last_write_time(neighbours[0].name), foreignTime) << "the other copy's file is not even touched";
}

TEST_F(ReplaceFileTest, TheSaveFolderIsMadeAndAnOldFilesPermissionsKept) {
  platform::setSaveFolder("home/saves");
  ASSERT_TRUE(replace("VELLMOR.SAV", "first"));
  EXPECT_EQ(contents("home/saves/VELLMOR.SAV"), "first");
  fs::permissions("home/saves/VELLMOR.SAV", fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(replace("VELLMOR.SAV", "second"));
  EXPECT_EQ(contents("home/saves/VELLMOR.SAV"), "second");
  EXPECT_EQ(fs::status("home/saves/VELLMOR.SAV").permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(namesIn("home/saves"), std::set<std::string>{"VELLMOR.SAV"});
  EXPECT_EQ(filesChanged, 2) << "the browser copies its storage after each";
}

// Players link the saved game into a synced folder: the link must stay, and
// the file it points to is the one replaced, by a temporary file made in that
// file's own folder (where the crashed save's leftover is cleaned too).
TEST_F(ReplaceFileTest, ALinkStaysALinkAndWhatItPointsToIsReplaced) {
  const std::string synced = (fs::current_path() / "synced").string();
  struct Case {
    const char* what;
    std::string link;              // what VELLMOR.SAV points to
    const char* middle = nullptr;  // a second link on the way, pointing at the file
    const char* file;              // the file replaced, from the test's folder
    bool fileThere = true;
  } const cases[] = {
      {"a link into another folder", "synced/game.sav", nullptr, "synced/game.sav"},
      {"an absolute link", synced + "/game.sav", nullptr, "synced/game.sav"},
      {"a dangling link", "synced/game.sav", nullptr, "synced/game.sav", false},
      {"a link to a link", "synced/middle.sav", "deeper/game.sav", "synced/deeper/game.sav"},
  };
  for (const Case& c : cases) {
    fs::remove_all("synced");
    fs::remove("VELLMOR.SAV");
    fs::create_directories("synced/deeper");
    if (c.fileThere) makeFile(c.file, "old");
    if (c.middle) fs::create_symlink(c.middle, "synced/middle.sav");
    fs::create_symlink(c.link, "VELLMOR.SAV");
    const fs::path folder = fs::path(c.file).parent_path();
    const std::string leftover = fs::path(c.file).filename().string() + ".17.deadbeef.tmp";
    makeFile(folder / leftover, "crashed", std::chrono::hours(2));

    ASSERT_TRUE(replace("VELLMOR.SAV", "new")) << c.what;
    EXPECT_TRUE(fs::is_symlink("VELLMOR.SAV")) << c.what;
    EXPECT_EQ(fs::read_symlink("VELLMOR.SAV").string(), c.link) << c.what;
    EXPECT_TRUE(!c.middle || fs::is_symlink("synced/middle.sav")) << c.what;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(c.file))) << c.what;
    EXPECT_EQ(contents(c.file), "new") << c.what;
    EXPECT_FALSE(fs::exists(folder / leftover)) << c.what;
    EXPECT_EQ(namesIn("."), (std::set<std::string>{"VELLMOR.SAV", "synced"})) << c.what;
  }
}

TEST_F(ReplaceFileTest, AFailureSaysWhyAndLeavesNothingBehind) {
  struct Case {
    const char* what;
    const char* link;  // VELLMOR.SAV, a link to this; nullptr: a folder of that name
  } const cases[] = {
      {"a folder in the file's place", nullptr},
      {"a link into a missing folder", "nowhere/game.sav"},
      {"a loop of links", "VELLMOR.SAV"},
  };
  for (const Case& c : cases) {
    fs::remove("VELLMOR.SAV");
    if (c.link) fs::create_symlink(c.link, "VELLMOR.SAV");
    else fs::create_directory("VELLMOR.SAV");
    std::string reason;
    EXPECT_FALSE(platform::replaceFile("VELLMOR.SAV", "new", 3, reason)) << c.what;
    EXPECT_NE(reason, "") << c.what;
    EXPECT_EQ(namesIn("."), std::set<std::string>{"VELLMOR.SAV"}) << c.what;
  }
  EXPECT_EQ(filesChanged, 0);
  EXPECT_EQ(hostFilesReplaced, 0);
}

// The browser copies its storage after the settings file is written too, but
// the page must hear of a saved game only when one was saved: each write
// tells its own hook, and a failed one neither.
TEST_F(ReplaceFileTest, TheSettingsFileTellsItsOwnHook) {
  const std::string settings = "volume = 20\n";
  std::string reason;
  ASSERT_TRUE(platform::replaceHostFile("config/vellmor/vellmor.conf", settings.data(), settings.size(), reason))
      << reason;
  EXPECT_EQ(contents("config/vellmor/vellmor.conf"), settings);
  EXPECT_EQ(hostFilesReplaced, 1);
  EXPECT_EQ(filesChanged, 0);

  fs::create_directory("config/taken");  // a folder in the file's place
  EXPECT_FALSE(platform::replaceHostFile("config/taken", "x", 1, reason));
  ASSERT_TRUE(replace("VELLMOR.SAV", "saved"));
  EXPECT_EQ(hostFilesReplaced, 1);
  EXPECT_EQ(filesChanged, 1);
}

}  // namespace
