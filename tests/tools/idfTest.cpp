// The archive tool's writer and reader against the game's own reader.
#include "lib/idfFile.h"
#include "resources/archive.h"
#include "support/headlessTest.h"

namespace {

class IdfFileTest : public HeadlessTest {
 protected:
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
  const std::vector<IdfMember> members = {{"A.BIN", {1, 2, 3}}, {"EMPTY.BIN", {}}, {"LONGNAME1.PAL", Bytes(65535, 9)}};
  Bytes archive;
  std::string error;
  ASSERT_TRUE(buildIdf(members, archive, error)) << error;
  ASSERT_TRUE(writeFileBytes("TEST.IDF", archive));
  EXPECT_EQ(readByGame("a.bin", 4), (Bytes{1, 2, 3, 0xEE}));
  EXPECT_EQ(readByGame("LONGNAME1.PAL", 65535), Bytes(65535, 9));

  std::vector<IdfMember> back;
  ASSERT_TRUE(parseIdf(archive, back, error)) << error;
  ASSERT_EQ(back.size(), members.size());
  for (size_t i = 0; i < back.size(); ++i) {
    EXPECT_EQ(back[i].name, members[i].name);
    EXPECT_EQ(back[i].data, members[i].data);
  }
}

TEST_F(IdfFileTest, ReplaceSwapsAMemberInPlaceOrAddsOne) {
  std::vector<IdfMember> members = {{"A.BIN", {1}}, {"B.BIN", {2}}};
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

TEST_F(IdfFileTest, RefusesNamesTheGameCannotFindAndDamagedArchives) {
  Bytes archive;
  std::string error;
  EXPECT_FALSE(buildIdf({{"lower.bin", {1}}}, archive, error));
  EXPECT_FALSE(buildIdf({{"FOURTEEN.CHARS", {1}}}, archive, error));
  EXPECT_FALSE(buildIdf({{"BIG.BIN", Bytes(65536, 0)}}, archive, error));

  ASSERT_TRUE(buildIdf({{"A.BIN", {1, 2, 3}}}, archive, error));
  std::vector<IdfMember> members;
  Bytes damaged = archive;
  damaged[0] = 200;  // the directory past the end
  EXPECT_FALSE(parseIdf(damaged, members, error));
  damaged = archive;
  damaged[archive.size() - 2] = 50;  // the member's size past the end
  EXPECT_FALSE(parseIdf(damaged, members, error));
  damaged = archive;
  damaged[5] = 'X';
  EXPECT_FALSE(parseIdf(damaged, members, error));
  damaged = archive;
  damaged[5] = 'i';  // the tag's case does not matter
  EXPECT_TRUE(parseIdf(damaged, members, error)) << error;
}

}  // namespace
