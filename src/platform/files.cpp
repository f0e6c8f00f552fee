#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

// DOS numbered its first free handle 5 (0..4 were the standard devices).
constexpr int firstHandle = 5;
constexpr int handleCount = 20;
int openFiles[handleCount];  // host descriptors + 1, 0 for a free slot

int descriptorOf(uint16_t handle) {
  const int slot = int(handle) - firstHandle;
  if (slot < 0 || slot >= handleCount || openFiles[slot] == 0) return -1;
  return openFiles[slot] - 1;
}

uint16_t remember(int descriptor) {
  if (descriptor < 0) return badHandle;
  for (int slot = 0; slot < handleCount; ++slot) {
    if (openFiles[slot] == 0) {
      openFiles[slot] = descriptor + 1;
      return uint16_t(firstHandle + slot);
    }
  }
  ::close(descriptor);  // too many open files
  return badHandle;
}

// DOS error codes for the host's failures.
int16_t dosError(int hostError) {
  switch (hostError) {
    case ENOENT: return 2;
    case EACCES:
    case EPERM:
    case EROFS: return 5;
    case EBADF: return errorInvalidHandle;
    case ENOSPC: return 39;
    default: return 29;  // write fault / general failure
  }
}

bool plainName(const char* name) {
  if (!name || !*name || std::strlen(name) > 79) return false;
  if (std::strchr(name, '/') || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  return true;
}

std::string dataFolderPath, saveFolderPath;
std::vector<std::string> dataFileNames;  // upper case

std::string withCase(const char* name, char from, char to) {
  std::string text = name;
  for (char& c : text)
    if (c >= from && c <= char(from + 25)) c = char(c - from + to);
  return text;
}

const std::string& folderOf(const char* name) {
  const std::string upper = withCase(name, 'a', 'A');
  for (const std::string& data : dataFileNames)
    if (data == upper) return dataFolderPath;
  return saveFolderPath;
}

std::string inFolder(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

bool makeFolders(const std::string& folder) {
  for (size_t at = folder.find('/', 1); !folder.empty(); at = folder.find('/', at + 1)) {
    const std::string part = folder.substr(0, at);
    if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    if (at == std::string::npos) break;
  }
  return true;
}

void setDataFolder(const std::string& folder, const std::vector<std::string>& dataNames) {
  dataFolderPath = folder;
  dataFileNames.clear();
  for (const std::string& name : dataNames) dataFileNames.push_back(withCase(name.c_str(), 'a', 'A'));
}

void setSaveFolder(const std::string& folder) { saveFolderPath = folder; }
const std::string& saveFolder() { return saveFolderPath; }

bool hostFileName(const char* name, std::string& path) {
  if (!plainName(name)) return false;
  const std::string& folder = folderOf(name);
  path = inFolder(folder, name);
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) return true;
  const std::string lower = inFolder(folder, withCase(name, 'A', 'a'));
  if (::stat(lower.c_str(), &info) == 0) path = lower;
  return true;
}

bool nameTaken(const char* name) {
  std::string path;
  struct stat info {};
  return hostFileName(name, path) && ::stat(path.c_str(), &info) == 0;
}

uint16_t openFile(const char* name, OpenMode mode) {
  std::string path;
  if (!hostFileName(name, path)) return badHandle;
  const int flags = mode == OpenMode::read ? O_RDONLY : mode == OpenMode::write ? O_WRONLY : O_RDWR;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return badHandle;
  return remember(::open(path.c_str(), flags | O_CLOEXEC));
}

uint16_t createFile(const char* name) {
  std::string path;
  if (!hostFileName(name, path) || !makeFolders(folderOf(name))) return badHandle;
  return remember(::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
}

int32_t readFile(uint16_t handle, void* buffer, uint16_t count) {
  const int fd = descriptorOf(handle);
  if (fd < 0) return -errorInvalidHandle;
  size_t done = 0;
  while (done < count) {
    const ssize_t got = ::read(fd, static_cast<char*>(buffer) + done, count - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -dosError(errno);
    if (got == 0) break;
    done += size_t(got);
  }
  return int32_t(done);
}

int32_t writeFile(uint16_t handle, const void* buffer, uint16_t count) {
  const int fd = descriptorOf(handle);
  if (fd < 0) return -errorInvalidHandle;
  size_t done = 0;
  while (done < count) {
    const ssize_t put = ::write(fd, static_cast<const char*>(buffer) + done, count - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return -dosError(errno);
    done += size_t(put);
  }
  return int32_t(done);
}

int32_t seekFile(uint16_t handle, int32_t position, int origin) {
  const int fd = descriptorOf(handle);
  if (fd < 0 || origin < 0 || origin > 2) return -1;
  const int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
  const off_t at = ::lseek(fd, off_t(position), whence);
  return at < 0 || at > 0x7FFFFFFF ? -1 : int32_t(at);
}

void closeFile(uint16_t handle) {
  const int fd = descriptorOf(handle);
  if (fd < 0) return;
  ::close(fd);
  openFiles[handle - firstHandle] = 0;
}

void closeAllFiles() {
  for (int slot = 0; slot < handleCount; ++slot)
    if (openFiles[slot] != 0) closeFile(uint16_t(firstHandle + slot));
}

bool flushFile(uint16_t handle) {
  const int fd = descriptorOf(handle);
  return fd >= 0 && ::fsync(fd) == 0;
}

namespace {
FilesChangedHook filesChanged = nullptr;

bool changed(bool done) {
  if (done && filesChanged) filesChanged();
  return done;
}
}  // namespace

void setFilesChangedHook(FilesChangedHook hook) { filesChanged = hook; }

bool renameFile(const char* from, const char* to) {
  std::string source, target;
  if (!hostFileName(from, source) || !hostFileName(to, target)) return false;
  return changed(::rename(source.c_str(), target.c_str()) == 0);
}

bool removeFile(const char* name) {
  std::string path;
  return changed(hostFileName(name, path) && ::unlink(path.c_str()) == 0);
}

}  // namespace platform
