#include "resources/archive.h"

#include "resources/formatting.h"

int16_t archiveStatus = 0;
IdfArchive gameArchive;

namespace {

constexpr int entrySize = 20;
constexpr int maxNameLength = 13;

int32_t littleEndian32(const uint8_t* b) { return int32_t(uint32_t(b[0]) | b[1] << 8 | b[2] << 16 | uint32_t(b[3]) << 24); }
uint16_t littleEndian16(const uint8_t* b) { return uint16_t(b[0] | b[1] << 8); }

Text cutTo(const Text& text, int length) {
  Text cut = text;
  if (cut.length > length) {
    cut.length = uint8_t(length);
    cut.chars[length] = 0;
  }
  return cut;
}

bool entryNamed(const uint8_t* entry, const Text& key) {
  const int length = entry[0];
  if (length > maxNameLength || length != key.length) return false;
  for (int i = 0; i < length; ++i)
    if (entry[1 + i] != key[i]) return false;
  return true;
}

}  // namespace

void initArchive() { archiveStatus = 0; }

void openArchive(IdfArchive& archive, const Text& fileName) {
  archiveStatus = 0;
  if (!fileExists(fileName)) {
    archiveStatus = 1;
    return;
  }
  archive.handle = openForRead(fileName);
  archive.fileName = fileName;
  uint8_t header[8] = {};
  uint16_t count = 8;
  readBlock(archive.handle, header, count);
  archive.directoryPosition = littleEndian32(header);
  const Text tag = upperCase(Text(header + 5, 3));
  if (count < 8 || header[4] != 3 || !(tag == Text("IDF"))) {
    archiveStatus = 1;
    closeFile(archive.handle);
    return;
  }
  seekFile(archive.handle, archive.directoryPosition, 0);
  uint8_t entries[2] = {};
  count = 2;
  readBlock(archive.handle, entries, count);
  archive.entryCount = littleEndian16(entries);
}

void readMember(const IdfArchive& archive, const Text& memberName, void* buffer, uint16_t limit) {
  archiveStatus = 0;
  const Text key = upperCase(cutTo(memberName, maxNameLength));
  seekFile(archive.handle, archive.directoryPosition + 2, 0);
  for (uint16_t i = 0; i < archive.entryCount; ++i) {
    uint8_t entry[entrySize];
    uint16_t count = entrySize;
    readBlock(archive.handle, entry, count);
    if (count < entrySize) break;
    if (!entryNamed(entry, key)) continue;
    const uint16_t size = littleEndian16(entry + 18);
    uint16_t wanted = size < limit ? size : limit;
    seekFile(archive.handle, littleEndian32(entry + 14), 0);
    readBlock(archive.handle, buffer, wanted);
    return;
  }
  archiveStatus = 3;
}

void closeArchive(IdfArchive& archive) {
  archiveStatus = 0;
  closeFile(archive.handle);
}
