// Files of bytes named by 16-bit handles. Only readBlock reports a failure,
// with a console line; a failed open gives a handle on which every call
// fails harmlessly.
#pragma once
#include <cstdint>

#include "resources/text.h"

using FileHandle = uint16_t;

void initFileHelpers();
FileHandle openForRead(const Text& name);
FileHandle openForWrite(const Text& name);  // keeps an existing file's bytes
void readBlock(FileHandle handle, void* buffer, uint16_t& count);
void writeBlock(FileHandle handle, const void* buffer, uint16_t& count);
// Origin 0 from the start, 1 from the current position, 2 from the end.
int32_t seekFile(FileHandle handle, int32_t position, int origin);
void closeFile(FileHandle handle);
bool fileExists(const Text& name);
// True if the file can be opened for reading: the game's data files, which it
// never writes, may lie in a folder the player cannot write to.
bool fileReadable(const Text& name);
