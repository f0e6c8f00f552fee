// The resource archive VELLMOR.IDF: a header with the tag "IDF", a directory
// of named members, and the members, read by name into the caller's buffer.
// The directory is never held in memory.
#pragma once
#include <cstdint>

#include "resources/fileHelpers.h"
#include "resources/text.h"

struct IdfArchive {
  FileHandle handle;
  int32_t directoryPosition;
  uint16_t entryCount;
  Text fileName;
};

// 0 success, 1 not opened (missing, not writable, or not an archive),
// 3 no member of that name, 4 a member whose bytes do not lie whole inside
// the file (a damaged directory entry).
extern int16_t archiveStatus;
extern IdfArchive gameArchive;  // the game's one archive

void initArchive();  // archiveStatus = 0
void openArchive(IdfArchive& archive, const Text& fileName);
// Copies min(member size, limit) bytes of the member to the buffer's start
// and gives that count. A member that lies partly or wholly outside the file
// copies what it can (nothing when its position cannot be reached) and sets
// status 4.
uint16_t readMember(const IdfArchive& archive, const Text& memberName, void* buffer, uint16_t limit);
// The member's size as its entry gives it: status 0 when its bytes lie whole
// inside the file, 3 when no entry has the name, 4 when they do not.
uint16_t memberSize(const IdfArchive& archive, const Text& memberName);
void closeArchive(IdfArchive& archive);
