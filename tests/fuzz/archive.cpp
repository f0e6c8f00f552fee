// VELLMOR.IDF from the fuzzer: opened as the game opens it, every member the
// game reads looked for (as start-up checks them) and read into a buffer of
// exactly the size the game reads it into, then closed.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzzSupport.h"
#include "platform/display.h"
#include "resources/archive.h"
#include "ui/fonts.h"
#include "ui/scroller.h"
#include "world/worldState.h"

namespace {

struct Member {
  const char* name;
  uint16_t limit;  // the game's read limit, the size of its buffer
};

constexpr Member members[] = {
    {"FONT1.FNT", fontFileSize},
    {"FONT2.FNT", fontFileSize},
    {"FONT3.FNT", fontFileSize},
    {"FONT4.FNT", fontFileSize},
    {"NORMAL.PAL", 768},
    {"DEFAULT.PAL", 768},
    {"MAP.MAP", sizeof(WorldMap)},
    {"TARVO.PAL", 768},
    {"TARVO.IMG", platform::screenBytes},
    {"CREDITS.SCR", sizeof(ScrollerBuffer)},
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::enterWorkFolder("archive", argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::freshPlatform();
  fuzz::writeFile("VELLMOR.IDF", data, size);
  initArchive();
  IdfArchive archive{};
  openArchive(archive, "VELLMOR.IDF");
  if (archiveStatus != 0) return 0;
  for (const Member& member : members) {
    uint8_t nothing = 0;
    readMember(archive, member.name, &nothing, 0);  // start-up's presence check
    // Heap buffers of the exact size, so a byte written past the limit is caught.
    std::vector<uint8_t> buffer(member.limit);
    readMember(archive, member.name, buffer.data(), member.limit);
  }
  // A name longer than a directory entry holds, and one in lower case.
  std::vector<uint8_t> buffer(768);
  readMember(archive, "DEFAULT.PAL.AND.MORE", buffer.data(), 768);
  readMember(archive, "normal.pal", buffer.data(), 768);
  closeArchive(archive);
  return 0;
}
