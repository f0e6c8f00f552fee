/*
 * Checks the file helpers: opening by name, reading and writing blocks, closing, the existence and
 * readability checks, and seeking. readBlock and writeBlock take the count by reference and
 * overwrite it with the number of bytes moved. The fixture writes and reads whole files with
 * standard streams, so the helpers are checked against what is really on disk. The platform folder
 * settings decide where data and save names resolve.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "resources/fileHelpers.h"
#include "support/headlessTest.h"

namespace {

class FileHelpersTest : public HeadlessTest {
 protected:
  // A binary ofstream creates or truncates the file, so each test starts from exactly these bytes.
  static void makeFile(const char* name, const std::string& bytes) { std::ofstream(name, std::ios::binary) << bytes; }
  static std::string contents(const char* name) {
    std::ifstream file(name, std::ios::binary);
    // Reads the whole file, so bytes left past a write remain visible.
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
};

TEST_F(FileHelpersTest, ShortReadsAreNoFailure) {
  makeFile("DATA.BIN", std::string(30, 'x'));
  const FileHandle handle = openForRead("DATA.BIN");
  char buffer[20];
  uint16_t count = 20;
  // The file is 30 bytes long, so three 20-byte reads give counts of 20, then 10, then 0. The
  // final 0 comes without any console output.
  readBlock(handle, buffer, count);
  EXPECT_EQ(count, 20);
  count = 20;
  readBlock(handle, buffer, count);
  EXPECT_EQ(count, 10);
  count = 20;
  readBlock(handle, buffer, count);
  EXPECT_EQ(count, 0);
  closeFile(handle);
  EXPECT_EQ(console(), "");
}

TEST_F(FileHelpersTest, AFailedOpenReadsAndWritesNothingAndSaysSo) {
  makeFile("OTHER.BIN", "must never be read");
  // No such file exists. The handle this returns makes both reads and writes move nothing and
  // leaves the buffer as it was.
  const FileHandle handle = openForRead("VELLMOR.SAV");
  char buffer[8];
  std::memset(buffer, 'k', sizeof buffer);
  uint16_t count = sizeof buffer;
  readBlock(handle, buffer, count);
  EXPECT_EQ(console(), " ****** 6 ****** \n");
  EXPECT_EQ(count, 0) << "nothing read, and nothing that looks like it";
  EXPECT_EQ(std::string(buffer, 8), "kkkkkkkk");
  count = 4;
  // The failed handle must not write into another open file, and OTHER.BIN is checked afterwards
  // to show it.
  writeBlock(handle, "junk", count);
  EXPECT_EQ(count, 0) << "a failed write wrote nothing";
  closeFile(handle);
  EXPECT_EQ(contents("OTHER.BIN"), "must never be read");
}

TEST_F(FileHelpersTest, NamesFallBackToLowerCase) {
  makeFile("vellmor.txt", "lower");
  // The upper-case name finds the lower-case file when no upper-case one exists.
  const FileHandle handle = openForRead("VELLMOR.TXT");
  char buffer[5];
  uint16_t count = 5;
  readBlock(handle, buffer, count);
  closeFile(handle);
  EXPECT_EQ(std::string(buffer, count), "lower");
  EXPECT_TRUE(fileExists("VELLMOR.TXT"));
}

TEST_F(FileHelpersTest, OnlyPlainNamesInTheCurrentFolder) {
  ::mkdir("sub", 0755);
  // The file really exists, yet a name that contains a folder is refused. 0xFFFF is the handle
  // that a refused open returns.
  makeFile("sub/SECRET", "x");
  EXPECT_FALSE(fileExists("sub/SECRET"));
  EXPECT_EQ(openForRead("sub/SECRET"), 0xFFFF);
  EXPECT_FALSE(fileExists("sub")) << "a folder is not a file";
}

TEST_F(FileHelpersTest, FileExistsNeedsAWritableFile) {
  EXPECT_FALSE(fileExists("MISSING.DAT"));
  makeFile("PLAIN.DAT", "x");
  EXPECT_TRUE(fileExists("PLAIN.DAT"));
  EXPECT_TRUE(fileExists("PLAIN.DAT")) << "the first test closed its handle again";
  if (::geteuid() == 0) GTEST_SKIP() << "root may write read-only files";
  makeFile("LOCKED.DAT", "x");
  ::chmod("LOCKED.DAT", 0444);
  EXPECT_FALSE(fileExists("LOCKED.DAT"));
}

// An installed game: the data in a folder of its own, the saves in another
// that is made on the first save.
TEST_F(FileHelpersTest, DataNamesComeFromTheDataFolderAndTheRestGoToTheSaveFolder) {
  ::mkdir("share", 0755);
  makeFile("share/vellmor.img", "pictures");
  makeFile("VELLMOR.IMG", "a stranger's");
  // VELLMOR.IMG is listed as a data name, so it is read from share through the lower-case
  // fallback, and the copy in the current folder is ignored.
  platform::setDataFolder("share", {"VELLMOR.IMG"});
  platform::setSaveFolder("home/saves");
  FileHandle handle = openForRead("VELLMOR.IMG");
  char buffer[8];
  uint16_t count = 8;
  readBlock(handle, buffer, count);
  closeFile(handle);
  EXPECT_EQ(std::string(buffer, count), "pictures");
  EXPECT_TRUE(fileReadable("VELLMOR.IMG"));

  // VELLMOR.SAV is not a data name, so it resolves to the save folder, which does not yet exist.
  EXPECT_FALSE(fileReadable("VELLMOR.SAV"));
  handle = openForWrite("VELLMOR.SAV");
  count = 4;
  writeBlock(handle, "game", count);
  closeFile(handle);
  EXPECT_EQ(contents("home/saves/VELLMOR.SAV"), "game");
  std::string reason;
  EXPECT_TRUE(platform::replaceFile("OLD.SAV", "game", 4, reason)) << reason;
  EXPECT_EQ(contents("home/saves/OLD.SAV"), "game");
}

// The archive is only read: a copy nobody may write to is a good archive.
TEST_F(FileHelpersTest, FileReadableNeedsOnlyReading) {
  EXPECT_FALSE(fileReadable("MISSING.DAT"));
  ::mkdir("FOLDER", 0755);
  // A folder exists but does not count as a readable file.
  EXPECT_FALSE(fileReadable("FOLDER"));
  makeFile("LOCKED.DAT", "x");
  ::chmod("LOCKED.DAT", 0444);
  EXPECT_TRUE(fileReadable("LOCKED.DAT"));
}

TEST_F(FileHelpersTest, OpenForWriteKeepsTheOldTail) {
  // Writes 8032 bytes first, so the later short write can show whether the rest of the file
  // survives.
  makeFile("VELLMOR.SAV", std::string(8032, 'o'));
  FileHandle handle = openForWrite("VELLMOR.SAV");
  std::string fresh(8032, 'n');
  uint16_t count = 8032;
  writeBlock(handle, fresh.data(), count);
  closeFile(handle);
  EXPECT_EQ(count, 8032);
  EXPECT_EQ(contents("VELLMOR.SAV"), fresh);

  handle = openForWrite("VELLMOR.SAV");
  count = 10;
  writeBlock(handle, "0123456789", count);
  closeFile(handle);
  // Ten new bytes overwrite the start, and the remaining 8022 bytes of the earlier write stay,
  // because openForWrite does not truncate.
  EXPECT_EQ(contents("VELLMOR.SAV"), "0123456789" + std::string(8022, 'n'));

  handle = openForWrite("NEW.SAV");
  count = 3;
  writeBlock(handle, "abc", count);
  closeFile(handle);
  EXPECT_EQ(contents("NEW.SAV"), "abc");
}

TEST_F(FileHelpersTest, SeekUsesTheWhole32BitPosition) {
  // Offset 74565 is above 65535, so the seek only reaches it if the upper bits of the position are
  // kept.
  std::string bytes(80000, 0);
  bytes[74565] = 'X';
  makeFile("BIG.DAT", bytes);
  const FileHandle handle = openForRead("BIG.DAT");
  EXPECT_EQ(seekFile(handle, 74565, 0), 74565);
  char c = 0;
  uint16_t count = 1;
  readBlock(handle, &c, count);
  EXPECT_EQ(c, 'X');
  // Origin 2 counts from the end, so -1 in an 80000-byte file gives 79999.
  EXPECT_EQ(seekFile(handle, -1, 2), 79999);
  closeFile(handle);
}

}  // namespace
