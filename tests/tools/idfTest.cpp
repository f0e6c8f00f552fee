// The archive tool's writer and reader against the game's own reader.
#include "lib/idfFile.h"
#include "resources/archive.h"
#include "support/headlessTest.h"

namespace {

class IdfFileTest : public HeadlessTest {
 protected:
  // Fills the buffer with 0xEE first, so any byte the game's reader does not write stays visible;
  // opens TEST.IDF, reads the named member into at most limit bytes and closes the archive again,
  // expecting archiveStatus to be 0 after the open and after the read.
  static Bytes readByGame(const char* name, uint16_t limit) {
    Bytes bytes(limit, 0xEE);
    openArchive(gameArchive, "TEST.IDF");
    EXPECT_EQ(archiveStatus, 0);
    readMember(gameArchive, name, bytes.data(), limit);
    EXPECT_EQ(archiveStatus, 0) << name;
    closeArchive(gameArchive);
    return bytes;
  }
};

TEST_F(IdfFileTest, WrittenMembersAreFoundByTheGameAndReadBack) {
  // The empty member and the 65535-byte member sit at the edges of the sizes accepted; 65536 bytes
  // is refused in the refusal test below.
  const std::vector<IdfMember> members = {{"A.BIN", {1, 2, 3}}, {"EMPTY.BIN", {}}, {"LONGNAME1.PAL", Bytes(65535, 9)}};
  Bytes archive;
  std::string error;
  ASSERT_TRUE(buildIdf(members, archive, error)) << error;
  ASSERT_TRUE(writeFileBytes("TEST.IDF", archive));
  // The lower-case name still finds A.BIN, and the fourth byte keeps its 0xEE fill because the
  // member holds only three bytes.
  EXPECT_EQ(readByGame("a.bin", 4), (Bytes{1, 2, 3, 0xEE}));
  EXPECT_EQ(readByGame("LONGNAME1.PAL", 65535), Bytes(65535, 9));

  std::vector<IdfMember> back;
  // Reading the built bytes back must give every member's name and data in the order they were
  // written.
  ASSERT_TRUE(parseIdf(archive, back, error)) << error;
  ASSERT_EQ(back.size(), members.size());
  for (size_t i = 0; i < back.size(); ++i) {
    EXPECT_EQ(back[i].name, members[i].name);
    EXPECT_EQ(back[i].data, members[i].data);
  }
}

TEST_F(IdfFileTest, ReplaceSwapsAMemberInPlaceOrAddsOne) {
  std::vector<IdfMember> members = {{"A.BIN", {1}}, {"B.BIN", {2}}};
  // "a.bin" matches A.BIN, so the data is swapped in at index 0 under the stored name; "c.bin"
  // matches nothing and is appended as "C.BIN".
  replaceMember(members, "a.bin", {7, 7});
  replaceMember(members, "c.bin", {3});
  ASSERT_EQ(members.size(), 3u);
  EXPECT_EQ(members[0].name, "A.BIN");
  EXPECT_EQ(members[0].data, (Bytes{7, 7}));
  EXPECT_EQ(members[2].name, "C.BIN");
  Bytes archive;
  std::string error;
  ASSERT_TRUE(buildIdf(members, archive, error)) << error;
  ASSERT_TRUE(writeFileBytes("TEST.IDF", archive));
  EXPECT_EQ(readByGame("C.BIN", 1), Bytes{3});
}

// Each refusal says what is wrong, for whoever edits the sources or finds a
// damaged archive.
TEST_F(IdfFileTest, RefusesNamesTheGameCannotFindAndDamagedArchives) {
  Bytes archive;
  std::string error;
  const struct {
    IdfMember member;
    const char* says;
  } badMembers[] = {
      {{"lower.bin", {1}}, "no lower case"},
      {{"FOURTEEN.CHARS", {1}}, "1 to 13 characters"},
      {{"BIG.BIN", Bytes(65536, 0)}, "65536 bytes, over 65535"},
  };
  for (const auto& c : badMembers) {
    error.clear();
    EXPECT_FALSE(buildIdf({c.member}, archive, error)) << c.member.name;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.member.name << ": " << error;
  }

  // A one-member archive is the base for every damage below.
  ASSERT_TRUE(buildIdf({{"A.BIN", {1, 2, 3}}}, archive, error));
  const struct {
    size_t at;
    uint8_t value;
    const char* says;  // nullptr: still a good archive
  } damages[] = {
      {0, 200, "lies past the end"},                   // the directory's position
      {archive.size() - 2, 50, "entry 0 is damaged"},  // the member's size
      {5, 'X', "no \"IDF\" tag"},
      {5, 'i', nullptr},  // the tag's case does not matter
  };
  // Each damage goes into a fresh copy of the archive, so only one byte differs from the good
  // archive at a time.
  for (const auto& d : damages) {
    Bytes damaged = archive;
    damaged[d.at] = d.value;
    std::vector<IdfMember> members;
    error.clear();
    // Parsing must succeed exactly when the case expects no refusal.
    EXPECT_EQ(parseIdf(damaged, members, error), d.says == nullptr) << "byte " << d.at << ": " << error;
    if (d.says) {
      EXPECT_NE(error.find(d.says), std::string::npos) << "byte " << d.at << ": " << error;
    }
  }
}

}  // namespace
