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

}  // namespace

bool hostFileName(const char* name, char* out, int outSize) {
  if (!plainName(name) || outSize < 80) return false;
  std::snprintf(out, size_t(outSize), "%s", name);
  struct stat info {};
  if (::stat(out, &info) == 0) return true;
  char lower[80];
  std::snprintf(lower, sizeof lower, "%s", name);
  for (char* c = lower; *c; ++c)
    if (*c >= 'A' && *c <= 'Z') *c = char(*c - 'A' + 'a');
  if (::stat(lower, &info) == 0) std::snprintf(out, size_t(outSize), "%s", lower);
  return true;
}

bool nameTaken(const char* name) {
  char path[80];
  struct stat info {};
  return hostFileName(name, path, sizeof path) && ::stat(path, &info) == 0;
}

uint16_t openFile(const char* name, OpenMode mode) {
  char path[80];
  if (!hostFileName(name, path, sizeof path)) return badHandle;
  const int flags = mode == OpenMode::read ? O_RDONLY : mode == OpenMode::write ? O_WRONLY : O_RDWR;
  struct stat info {};
  if (::stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return badHandle;
  return remember(::open(path, flags | O_CLOEXEC));
}

uint16_t createFile(const char* name) {
  char path[80];
  if (!hostFileName(name, path, sizeof path)) return badHandle;
  return remember(::open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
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

bool renameFile(const char* from, const char* to) {
  char source[80], target[80];
  if (!hostFileName(from, source, sizeof source) || !hostFileName(to, target, sizeof target)) return false;
  return ::rename(source, target) == 0;
}

bool removeFile(const char* name) {
  char path[80];
  return hostFileName(name, path, sizeof path) && ::unlink(path) == 0;
}

}  // namespace platform
