#include "resources/fileHelpers.h"

#include "platform/console.h"
#include "platform/files.h"
#include "resources/formatting.h"

void initFileHelpers() {}

FileHandle openForRead(const Text& name) { return platform::openFile(name.c_str(), platform::OpenMode::read); }

FileHandle openForWrite(const Text& name) {
  if (fileExists(name)) return platform::openFile(name.c_str(), platform::OpenMode::write);
  return platform::createFile(name.c_str());
}

void readBlock(FileHandle handle, void* buffer, uint16_t& count) {
  const int32_t got = platform::readFile(handle, buffer, count);
  if (got >= 0) {
    count = uint16_t(got);
    return;
  }
  // Nothing was read: a count of the failure's code could pass for data.
  const int32_t failure = -got;
  count = 0;
  platform::consoleWriteLine((Text(" ****** ") + intToText(failure) + Text(" ****** ")).c_str());
}

void writeBlock(FileHandle handle, const void* buffer, uint16_t& count) {
  // A failed write wrote nothing; its error code is no byte count.
  const int32_t put = platform::writeFile(handle, buffer, count);
  count = uint16_t(put >= 0 ? put : 0);
}

int32_t seekFile(FileHandle handle, int32_t position, int origin) {
  return platform::seekFile(handle, position, origin);
}

void closeFile(FileHandle handle) { platform::closeFile(handle); }

bool fileReadable(const Text& name) {
  const uint16_t handle = platform::openFile(name.c_str(), platform::OpenMode::read);
  if (handle == platform::badHandle) return false;
  platform::closeFile(handle);
  return true;
}

// A file that exists but may not be written counts as absent.
bool fileExists(const Text& name) {
  Text cut = name;
  if (cut.length > 79) {
    cut.length = 79;
    cut.chars[79] = 0;
  }
  const uint16_t handle = platform::openFile(cut.c_str(), platform::OpenMode::readWrite);
  if (handle == platform::badHandle) return false;
  platform::closeFile(handle);
  return true;
}
