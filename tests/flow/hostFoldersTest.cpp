// Where the program looks for its data and keeps its saves: the order of the
// folders, the one error line, and the rule for the save folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "flow/hostFolders.h"
#include "support/headlessTest.h"

namespace {

namespace fs = std::filesystem;

// A machine in a folder: a program installed in prefix/bin, a player's home.
class HostFoldersTest : public HeadlessTest {
 protected:
  // Builds a small machine under the test's folder: here is the current folder, prefix/bin holds
  // the program, prefix/share/vellmor is the installed data folder, and home and xdg are the
  // player's folders.
  void SetUp() override {
    HeadlessTest::SetUp();
    root_ = fs::current_path().string();
    for (const char* folder : {"here", "named", "prefix/bin", "prefix/share/vellmor", "home", "xdg"})
      fs::create_directories(root_ + "/" + folder);
    facts_.current = root_ + "/here";
    facts_.program = root_ + "/prefix/bin";
    facts_.home = root_ + "/home";
  }
  // A folder counts as holding the data once VELLMOR.IDF exists in it.
  void giveData(const std::string& folder) { std::ofstream(root_ + "/" + folder + "/VELLMOR.IDF") << "archive"; }
  HostFolders choose() const { return chooseHostFolders(facts_, "VELLMOR.IDF"); }

  std::string root_;
  FolderFacts facts_;
};

TEST_F(HostFoldersTest, TheFirstFolderThatHoldsTheArchiveHoldsTheData) {
  giveData("prefix/share/vellmor");
  HostFolders f = choose();
  EXPECT_TRUE(f.found);
  EXPECT_EQ(f.data, root_ + "/prefix/share/vellmor") << "installed";
  // With no XDG data folder given, saves go under home/.local/share/vellmor.
  EXPECT_EQ(f.save, root_ + "/home/.local/share/vellmor");

  giveData("named");
  facts_.named = "../named";  // relative to the current folder
  f = choose();
  // The relative name is joined to the current folder as written, not normalised.
  EXPECT_EQ(f.data, root_ + "/here/../named") << "--data or VELLMOR_DATA before the installed data";

  giveData("here");
  f = choose();
  // An empty data path stands for the current folder, which is tried before every other.
  EXPECT_EQ(f.data, "") << "the current folder first";
  EXPECT_EQ(f.save, "") << "a game run from its folder saves there";

  fs::create_directories(root_ + "/build/data");
  giveData("build/data");
  // The program now sits in build, so data is looked for in build/data beside it.
  facts_ = FolderFacts{root_ + "/elsewhere", "", root_ + "/build", "", root_ + "/home"};
  EXPECT_EQ(choose().data, root_ + "/build/data") << "a build's data beside its program";
}

TEST_F(HostFoldersTest, NoDataNamesEveryFolderOnce) {
  facts_.named = root_ + "/here";  // the same folder twice
  const HostFolders f = choose();
  EXPECT_FALSE(f.found);
  // The error line names the current folder once, although it was also named, then the installed
  // folder, then the data folder beside the program.
  EXPECT_EQ(foldersLookedIn(f),
            "looked in " + root_ + "/here, " + root_ + "/prefix/share/vellmor, " + root_ + "/prefix/bin/data");
}

TEST_F(HostFoldersTest, SavesGoToThePlayersOwnDataFolder) {
  giveData("named");
  facts_.named = root_ + "/named";
  facts_.xdgDataHome = root_ + "/xdg";
  EXPECT_EQ(choose().save, root_ + "/xdg/vellmor");
  // A relative XDG path falls back to home.
  facts_.xdgDataHome = "relative/xdg";  // not a path XDG allows: ignored
  EXPECT_EQ(choose().save, root_ + "/home/.local/share/vellmor");
  facts_.home.clear();
  EXPECT_EQ(choose().save, "") << "nowhere else to go: the current folder";
}

TEST_F(HostFoldersTest, AReadOnlyFolderWithTheDataSavesElsewhere) {
  // Root ignores permission bits, so the read-only folder would still be writable.
  if (::geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
  giveData("here");
  // Read and execute only: the data can be found but nothing written; permissions are restored
  // before the checks so a failing expectation leaves a folder that can be removed.
  fs::permissions(root_ + "/here", fs::perms::owner_read | fs::perms::owner_exec);
  const HostFolders f = choose();
  fs::permissions(root_ + "/here", fs::perms::owner_all);
  EXPECT_EQ(f.data, "");
  EXPECT_EQ(f.save, root_ + "/home/.local/share/vellmor");
}

}  // namespace
