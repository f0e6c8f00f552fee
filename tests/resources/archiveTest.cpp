/*
 * Checks the archive reader against archive files built in memory and written to disk. The
 * fixture's open writes the archive and opens it, and read copies a member into an 8-byte buffer
 * pre-filled with 0xEE, so any byte that was not written still shows the marker. After each
 * openArchive, readMember or memberSize call, the tests check the global archiveStatus, which the
 * reader sets on every call. They cover name case, duplicate and long names, copy limits, an empty
 * directory, the tag check, a missing file, and directory or member positions that fall outside
 * the file.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "resources/archive.h"
#include "support/gameData.h"
#include "support/headlessTest.h"

namespace {

using testData::Bytes;

class ArchiveTest : public HeadlessTest {
 protected:
  // Builds a member body of size copies of one byte, so the first copied byte shows which member
  // was read.
  static Bytes filled(size_t size, uint8_t value) { return Bytes(size, value); }
  void open(const std::vector<testData::Member>& members) {
    // The archive goes to disk before it is opened, because openArchive takes a file name and not
    // bytes.
    testData::writeFile("TEST.IDF", testData::archive(members));
    openArchive(archive_, "TEST.IDF");
    ASSERT_EQ(archiveStatus, 0);
  }
  // The member's first bytes as read into a buffer of 8 marked bytes.
  Bytes read(const char* name, uint16_t limit = 8) {
    // The 0xEE marker differs from every member byte used here, so the unwritten tail stays
    // visible after a short read.
    Bytes buffer(8, 0xEE);
    readMember(archive_, name, buffer.data(), limit);
    return buffer;
  }
  IdfArchive archive_{};
};

TEST_F(ArchiveTest, MembersAreFoundByUpperCaseName) {
  open({{"FONT1.FNT", filled(4, 1)}, {"font2.fnt", filled(4, 2)}, {"MAP.MAP", filled(4, 3)}});
  EXPECT_EQ(read("font1.fnt"), (Bytes{1, 1, 1, 1, 0xEE, 0xEE, 0xEE, 0xEE}));
  EXPECT_EQ(archiveStatus, 0);
  EXPECT_EQ(read("FONT2.FNT"), filled(8, 0xEE)) << "a name stored in lower case is never found";
  EXPECT_EQ(archiveStatus, 3);
  EXPECT_EQ(read("Map.Map")[0], 3);
  EXPECT_EQ(archiveStatus, 0);
}

TEST_F(ArchiveTest, TheFirstOfTwoNamesAndOnlyTheFirstThirteenLetters) {
  // "THIRTEENCHARS" is exactly thirteen letters. A longer query whose first thirteen letters match
  // still finds it, and the twelve-letter prefix does not. Of the two entries named TWICE, the
  // first one wins.
  open({{"TWICE", filled(2, 1)}, {"TWICE", filled(2, 2)}, {"THIRTEENCHARS", filled(2, 3)}});
  EXPECT_EQ(read("TWICE")[0], 1);
  EXPECT_EQ(read("THIRTEENCHARSANDMORE")[0], 3);
  EXPECT_EQ(read("THIRTEENCHAR")[0], 0xEE);
  EXPECT_EQ(archiveStatus, 3);
}

TEST_F(ArchiveTest, ALimitCutsTheMemberAndAShortMemberFillsTheFront) {
  Bytes big(5000);
  // Taking i % 251 gives a pattern that does not repeat at 256-byte steps, so a block copied from
  // the wrong offset would not compare equal.
  for (size_t i = 0; i < big.size(); ++i) big[i] = uint8_t(i % 251);
  open({{"BIG", big}});
  Bytes buffer(5000, 0xEE);
  readMember(archive_, "BIG", buffer.data(), 4112);
  EXPECT_EQ(archiveStatus, 0);
  EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 4112, big.begin()));
  // The byte just past the limit keeps its marker, which proves that copying stopped at 4112.
  EXPECT_EQ(buffer[4112], 0xEE);
}

TEST_F(ArchiveTest, AnEmptyDirectoryFindsNothing) {
  open({});
  EXPECT_EQ(read("FONT1.FNT"), filled(8, 0xEE));
  EXPECT_EQ(archiveStatus, 3);
  closeArchive(archive_);
  EXPECT_EQ(archiveStatus, 0);
}

TEST_F(ArchiveTest, TheTagIsCheckedInAnyCase) {
  struct Case {
    uint8_t length;
    const char* tag;
    int16_t status;
  } cases[] = {{3, "IDF", 0}, {3, "idf", 0}, {3, "Idf", 0}, {3, "IDX", 1}, {4, "IDF", 1}, {2, "IDF", 1}};
  for (const Case& c : cases) {
    Bytes bytes = testData::archive({{"A", filled(1, 1)}});
    bytes[4] = c.length;
    for (int i = 0; i < 3; ++i) bytes[size_t(5 + i)] = uint8_t(c.tag[i]);
    testData::writeFile("TAG.IDF", bytes);
    IdfArchive archive{};
    openArchive(archive, "TAG.IDF");
    EXPECT_EQ(archiveStatus, c.status) << c.tag << " " << int(c.length);
    if (archiveStatus == 0) closeArchive(archive);
  }
}

TEST_F(ArchiveTest, AMissingArchiveLeavesTheRecordAsItWas) {
  IdfArchive archive{};
  archive.directoryPosition = 1234;
  openArchive(archive, "NONE.IDF");
  EXPECT_EQ(archiveStatus, 1);
  EXPECT_EQ(archive.directoryPosition, 1234);
  EXPECT_EQ(console(), "") << "the reader prints nothing";
}

// A damaged directory entry: a position past the end, before the start or
// beyond what a 32-bit offset can reach, or a size that runs past the end.
// Never another member's bytes, never a silent success.
TEST_F(ArchiveTest, AMemberOutsideTheFileIsRefused) {
  struct Case {
    const char* what;
    int64_t position;  // < 0 in the table: keep the member's own
    int size;          // -1: keep the member's own
    uint16_t copied;
  } cases[] = {{"past the end", 100000, -1, 0},
               {"negative", -5, -1, 0},
               {"at 2^31 - 1", 0x7FFFFFFF, -1, 0},
               {"running past the end", -1, 60000, 0}};
  for (const Case& c : cases) {
    Bytes bytes = testData::archive({{"FIRST", filled(4, 1)}, {"SECOND", filled(4, 2)}});
    // The directory position is read from the first two bytes in little-endian order.
    const size_t directory = bytes[0] | bytes[1] << 8;
    // In this test, SECOND's entry sits 20 bytes after FIRST's, past two leading bytes. Its
    // position is at entry bytes 14 to 17 and its size at bytes 18 and 19.
    uint8_t* entry = &bytes[directory + 2 + 20];
    const int32_t ownPosition = int32_t(entry[14] | entry[15] << 8);
    const int64_t position = c.position == -1 ? ownPosition : c.position;
    // Writes the position little-endian. A negative position wraps, so -5 is stored as 0xFFFFFFFB.
    for (int i = 0; i < 4; ++i) entry[14 + i] = uint8_t(uint32_t(position) >> (8 * i));
    if (c.size >= 0) entry[18] = uint8_t(c.size), entry[19] = uint8_t(c.size >> 8);
    testData::writeFile("BAD.IDF", bytes);
    IdfArchive archive{};
    openArchive(archive, "BAD.IDF");
    ASSERT_EQ(archiveStatus, 0) << c.what;
    memberSize(archive, "SECOND");
    EXPECT_EQ(archiveStatus, 4) << c.what;
    memberSize(archive, "FIRST");
    EXPECT_EQ(archiveStatus, 0) << c.what;
    // Reading FIRST with a limit of 0 leaves the file at FIRST's bytes. A refused read of SECOND
    // that still copied would then show 1s instead of the marker.
    readMember(archive, "FIRST", nullptr, 0);  // the file now stands at the first member
    Bytes buffer(60000, 0xEE);
    const uint16_t copied = readMember(archive, "SECOND", buffer.data(), 60000);
    EXPECT_EQ(archiveStatus, 4) << c.what;
    if (c.size < 0) {
      EXPECT_EQ(copied, 0) << c.what;
      EXPECT_EQ(buffer, filled(60000, 0xEE)) << c.what << ": nothing read from wherever the file stood";
    } else {
      // Only the size is damaged here, so the reader copies the bytes that exist before the end
      // and still reports status 4.
      EXPECT_LT(copied, 100) << c.what << ": what there is, and the status says it is not all";
    }
    closeArchive(archive);
  }
}

TEST_F(ArchiveTest, ADirectoryOutsideTheFileIsNoArchive) {
  for (const int64_t position : {int64_t(100000), int64_t(-8), int64_t(0x7FFFFFFF), int64_t(-1)}) {
    Bytes bytes = testData::archive({{"A", filled(4, 1)}});
    // Overwrites the directory position with four little-endian bytes. Here -1 becomes 0xFFFFFFFF
    // and -8 becomes 0xFFFFFFF8.
    for (int i = 0; i < 4; ++i) bytes[size_t(i)] = uint8_t(uint32_t(position) >> (8 * i));
    testData::writeFile("BAD.IDF", bytes);
    IdfArchive archive{};
    openArchive(archive, "BAD.IDF");
    EXPECT_EQ(archiveStatus, 1) << position;
  }
}

TEST_F(ArchiveTest, TheSizeOfAMemberAndTheCountCopied) {
  open({{"FIVE", filled(5, 7)}});
  // The query name is upper-cased, so "five" finds FIVE.
  EXPECT_EQ(memberSize(archive_, "five"), 5);
  EXPECT_EQ(archiveStatus, 0);
  Bytes buffer(8, 0);
  // The count copied is the smaller of the member size and the limit: 5 with a limit of 8, and 3
  // with a limit of 3.
  EXPECT_EQ(readMember(archive_, "FIVE", buffer.data(), 8), 5);
  EXPECT_EQ(readMember(archive_, "FIVE", buffer.data(), 3), 3);
  EXPECT_EQ(memberSize(archive_, "SIX"), 0);
  EXPECT_EQ(archiveStatus, 3);
}

}  // namespace
