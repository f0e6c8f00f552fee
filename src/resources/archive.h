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
// 3 no member of that name.
extern int16_t archiveStatus;
extern IdfArchive gameArchive;  // the game's one archive

void initArchive();  // archiveStatus = 0
void openArchive(IdfArchive& archive, const Text& fileName);
// Copies min(member size, limit) bytes of the member to the buffer's start.
void readMember(const IdfArchive& archive, const Text& memberName, void* buffer, uint16_t limit);
void closeArchive(IdfArchive& archive);
