/*
 * Reads members of an IDF archive by name. openArchive checks the 8-byte header (a 32-bit
 * little-endian directory position, byte 4 equal to 3, then the tag "IDF" in any case) and keeps
 * the entry count stored at that position. Each later lookup re-reads the directory entry by entry
 * from the file. Every public call first sets archiveStatus to 0, so the status always belongs to
 * the last call.
 */
#include "resources/archive.h"

#include <cstdint>

#include "resources/formatting.h"

int16_t archiveStatus = 0;
IdfArchive gameArchive;

namespace {

// An entry is a name length byte, up to 13 name bytes, a 32-bit position at byte 14 and a 16-bit
// size at byte 18.
constexpr int entrySize = 20;
constexpr int maxNameLength = 13;

int32_t littleEndian32(const uint8_t* b) {
  return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}
uint16_t littleEndian16(const uint8_t* b) { return uint16_t(b[0] | b[1] << 8); }

// A longer name is cut so that it can still match the 13 bytes an entry holds.
Text cutTo(const Text& text, int length) {
  Text cut = text;
  if (cut.length > length) {
    cut.length = uint8_t(length);
    cut.chars[length] = 0;
  }
  return cut;
}

// The key is already in upper case, so this is an exact byte comparison; an entry whose length
// byte exceeds 13 can never match.
bool entryNamed(const uint8_t* entry, const Text& key) {
  const int length = entry[0];
  if (length > maxNameLength || length != key.length) return false;
  for (int i = 0; i < length; ++i)
    if (entry[1 + i] != key[i]) return false;
  return true;
}

// The archive's length, or -1 when it cannot be told.
int64_t fileLength(FileHandle handle) { return seekFile(handle, 0, 2); }

// Seeks to a position the file's 32-bit offsets can name; false otherwise.
bool seekTo(FileHandle handle, int64_t position) {
  // seekFile returns the position it reached, so a short or failed seek shows up as a mismatch.
  if (position < 0 || position > INT32_MAX) return false;
  return seekFile(handle, int32_t(position), 0) == position;
}

struct MemberEntry {
  int64_t position;
  uint16_t size;
};

// Walks the directory for the first entry named `memberName`; archiveStatus 3
// when there is none.
bool findEntry(const IdfArchive& archive, const Text& memberName, MemberEntry& found) {
  const Text key = upperCase(cutTo(memberName, maxNameLength));
  // The +2 skips the entry count that heads the directory.
  if (seekTo(archive.handle, int64_t(archive.directoryPosition) + 2)) {
    for (uint16_t i = 0; i < archive.entryCount; ++i) {
      uint8_t entry[entrySize];
      uint16_t count = entrySize;
      readBlock(archive.handle, entry, count);
      // A directory cut off by the end of the file ends the walk, and the member is reported as
      // absent (status 3).
      if (count < entrySize) break;
      if (!entryNamed(entry, key)) continue;
      found = MemberEntry{littleEndian32(entry + 14), littleEndian16(entry + 18)};
      return true;
    }
  }
  archiveStatus = 3;
  return false;
}

bool insideFile(const IdfArchive& archive, const MemberEntry& entry) {
  const int64_t length = fileLength(archive.handle);
  // This is done in 64 bits, so position + size cannot wrap. For example, position 1000 and size
  // 200 in a file of 1150 bytes is outside the file.
  return entry.position >= 0 && length >= 0 && entry.position + entry.size <= length;
}

}  // namespace

void initArchive() { archiveStatus = 0; }

void openArchive(IdfArchive& archive, const Text& fileName) {
  archiveStatus = 0;
  if (!fileReadable(fileName)) {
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
  // The header counts only if all 8 bytes were read.
  bool valid = count == 8 && header[4] == 3 && tag == Text("IDF");
  // A directory the file does not hold is no archive either.
  uint8_t entries[2] = {};
  count = 2;
  if (valid && seekTo(archive.handle, archive.directoryPosition)) readBlock(archive.handle, entries, count);
  else valid = false;
  // On failure the handle is closed and entryCount is not set.
  if (!valid || count != 2) {
    archiveStatus = 1;
    closeFile(archive.handle);
    return;
  }
  archive.entryCount = littleEndian16(entries);
}

uint16_t readMember(const IdfArchive& archive, const Text& memberName, void* buffer, uint16_t limit) {
  archiveStatus = 0;
  MemberEntry entry{};
  if (!findEntry(archive, memberName, entry)) return 0;
  // For example, a member of 768 bytes read with limit 500 gives 500.
  uint16_t wanted = entry.size < limit ? entry.size : limit;
  if (!seekTo(archive.handle, entry.position)) {
    archiveStatus = 4;  // never another member's bytes from wherever the file stood
    return 0;
  }
  const uint16_t asked = wanted;
  readBlock(archive.handle, buffer, wanted);
  // A short read still returns the bytes it got.
  if (wanted != asked) archiveStatus = 4;
  return wanted;
}

uint16_t memberSize(const IdfArchive& archive, const Text& memberName) {
  archiveStatus = 0;
  MemberEntry entry{};
  if (!findEntry(archive, memberName, entry)) return 0;
  // The entry's size is returned even when status 4 marks it as not fitting in the file.
  if (!insideFile(archive, entry)) archiveStatus = 4;
  return entry.size;
}

void closeArchive(IdfArchive& archive) {
  archiveStatus = 0;
  closeFile(archive.handle);
}
