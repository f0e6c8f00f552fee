#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>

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

namespace {

// Every byte written, or false with errno saying why.
bool writeAll(int fd, const void* bytes, size_t count) {
  size_t done = 0;
  while (done < count) {
    const ssize_t put = ::write(fd, static_cast<const char*>(bytes) + done, count - done);
    if (put < 0 && errno == EINTR) continue;
    if (put == 0) errno = EIO;
    if (put <= 0) return false;
    done += size_t(put);
  }
  return true;
}

}  // namespace

int32_t writeFile(uint16_t handle, const void* buffer, uint16_t count) {
  const int fd = descriptorOf(handle);
  if (fd < 0) return -errorInvalidHandle;
  if (!writeAll(fd, buffer, count)) return -dosError(errno);
  return int32_t(count);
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

namespace {
FilesChangedHook filesChanged = nullptr, hostFileReplaced = nullptr;
uint32_t filesReplaced = 0;

bool changed(bool done) {
  if (done) ++filesReplaced;
  if (done && filesChanged) filesChanged();
  return done;
}
}  // namespace

void setFilesChangedHook(FilesChangedHook hook) { filesChanged = hook; }
void setHostFileHook(FilesChangedHook hook) { hostFileReplaced = hook; }
uint32_t replacedFileCount() { return filesReplaced; }

namespace {

// A temporary file's name: the file's own, this process's number, eight hex
// digits and ".tmp". Only names of exactly that form are ever cleaned up.
constexpr int uniqueDigits = 8;
constexpr const char* temporaryEnd = ".tmp";
// A temporary file that old was left by a copy of the game that stopped
// while saving: a save writes its temporary file in a moment.
constexpr time_t staleSeconds = 60 * 60;
// Links followed to the file before giving up, as the host does.
constexpr int linkHops = 40;

std::string failure(const std::string& path) { return path + ": " + std::strerror(errno); }

std::string folderPart(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string namePart(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The file a path stands for: the path itself or, for a symbolic link, the
// end of its chain of links, which may be missing (a dangling link).
bool followLinks(std::string& path, std::string& reason) {
  for (int hop = 0; hop < linkHops; ++hop) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
    char target[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
    if (length < 0) {
      reason = failure(path);
      return false;
    }
    const std::string to(target, size_t(length));
    path = !to.empty() && to[0] == '/' ? to : inFolder(folderPart(path), to);
  }
  errno = ELOOP;
  reason = failure(path);
  return false;
}

// Eight hex digits that differ from call to call and from process to process;
// the exclusive create is what makes a name this process's own.
uint32_t uniqueBits() {
  static uint32_t calls = 0;
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  uint32_t bits = uint32_t(now.tv_nsec) ^ (uint32_t(now.tv_sec) * 0x9E3779B9u);
  bits ^= (++calls * 0x85EBCA6Bu) ^ (uint32_t(::getpid()) * 0xC2B2AE35u);
  for (const uint32_t multiplier : {0x7FEB352Du, 0x846CA68Bu}) {  // every bit stirs every other
    bits ^= bits >> 16;
    bits *= multiplier;
  }
  return bits ^ (bits >> 16);
}

std::string temporaryName(const std::string& file) {
  char tail[48];
  std::snprintf(tail, sizeof tail, ".%ld.%08x%s", long(::getpid()), unsigned(uniqueBits()), temporaryEnd);
  return file + tail;
}

bool isTemporaryOf(const std::string& entry, const std::string& file) {
  if (entry.size() <= file.size() || entry.compare(0, file.size(), file) != 0 || entry[file.size()] != '.')
    return false;
  size_t at = file.size() + 1;
  const size_t digitsFrom = at;
  while (at < entry.size() && entry[at] >= '0' && entry[at] <= '9') ++at;
  if (at == digitsFrom || at == entry.size() || entry[at] != '.') return false;
  const size_t hexFrom = ++at;
  while (at < entry.size() && ((entry[at] >= '0' && entry[at] <= '9') || (entry[at] >= 'a' && entry[at] <= 'f'))) ++at;
  return at - hexFrom == uniqueDigits && entry.compare(at, std::string::npos, temporaryEnd) == 0;
}

// Removes the temporary files of `file` that a copy of the game left when it
// stopped while saving; a fresh one may be another copy's save in progress.
void removeStaleTemporaries(const std::string& folder, const std::string& file) {
  DIR* const dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return;
  const time_t now = ::time(nullptr);
  while (const dirent* entry = ::readdir(dir)) {
    if (!isTemporaryOf(entry->d_name, file)) continue;
    const std::string path = inFolder(folder, entry->d_name);
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && now - info.st_mtime > staleSeconds)
      ::unlink(path.c_str());
  }
  ::closedir(dir);
}

// Creates a temporary file of this process's own beside `path`, or -1.
int createTemporary(const std::string& path, std::string& temporary) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = temporaryName(path);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The file's bytes in the temporary file, on the disk, with the old file's
// permissions (a player may have kept the saved game private).
bool fillTemporary(int fd, const std::string& path, const void* bytes, size_t count) {
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
  return writeAll(fd, bytes, count) && ::fsync(fd) == 0;
}

// The rename is on the disk once its folder is. Some hosts (a browser's
// storage) cannot flush a folder; the file is in place all the same.
void flushFolder(const std::string& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Writes the temporary file and renames it over `path`. On a failure the
// temporary file, this process's own, is removed again.
bool putInPlace(const std::string& path, const void* bytes, size_t count, std::string& reason) {
  std::string temporary;
  const int fd = createTemporary(path, temporary);
  if (fd < 0) {
    reason = failure(temporary);
    return false;
  }
  bool done = fillTemporary(fd, path, bytes, count);
  if (!done) reason = failure(temporary);
  if (::close(fd) != 0 && done) {
    done = false;
    reason = failure(temporary);
  }
  if (done && ::rename(temporary.c_str(), path.c_str()) != 0) {
    done = false;
    reason = failure(path);
  }
  if (!done) ::unlink(temporary.c_str());
  return done;
}

// The file at `path` replaced in one step, as replaceFile says.
bool replaceAt(std::string path, const void* bytes, size_t count, std::string& reason) {
  if (!followLinks(path, reason)) return false;
  removeStaleTemporaries(folderPart(path), namePart(path));
  if (!putInPlace(path, bytes, count, reason)) return false;
  flushFolder(folderPart(path));
  return true;
}

}  // namespace

bool replaceFile(const char* name, const void* bytes, size_t count, std::string& reason) {
  std::string path;
  if (!hostFileName(name, path)) {
    reason = std::string(name ? name : "") + ": not a plain file name";
    return false;
  }
  if (!makeFolders(folderOf(name))) {
    reason = failure(folderOf(name));
    return false;
  }
  return replaceAt(path, bytes, count, reason) && changed(true);
}

bool replaceHostFile(const std::string& path, const void* bytes, size_t count, std::string& reason) {
  const std::string folder = folderPart(path);
  if (!makeFolders(folder)) {
    reason = failure(folder);
    return false;
  }
  if (!replaceAt(path, bytes, count, reason)) return false;
  if (hostFileReplaced) hostFileReplaced();
  return true;
}

ReadResult readHostFile(const std::string& path, std::string& text, std::string& reason) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    reason = std::strerror(errno);
    return errno == ENOENT ? ReadResult::missing : ReadResult::failed;
  }
  text.clear();
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) reason = std::strerror(errno);
    if (got <= 0 || text.size() > maximumHostFileSize) {
      ::close(fd);
      if (got == 0 && text.size() > maximumHostFileSize) reason = "too large";
      return got == 0 && text.size() <= maximumHostFileSize ? ReadResult::read : ReadResult::failed;
    }
    text.append(buffer, size_t(got));
  }
}

}  // namespace platform
