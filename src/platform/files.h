// Files named by plain DOS-style names. The game's data files (the names
// given to setDataFolder) are found in the data folder, every other name
// (the saved game and what it writes) in the save folder; both are the
// current folder until the host says otherwise. A name is tried as given,
// then in lower case. Handles are 16-bit numbers; a failed open gives
// `badHandle`, on which every operation fails harmlessly.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

constexpr uint16_t badHandle = 0xFFFF;
constexpr int16_t errorInvalidHandle = 6;  // DOS's code for a bad handle

enum class OpenMode { read, write, readWrite };

uint16_t openFile(const char* name, OpenMode mode);  // existing files only
uint16_t createFile(const char* name);               // new and empty
// The byte count moved, or a negative DOS error code.
int32_t readFile(uint16_t handle, void* buffer, uint16_t count);
int32_t writeFile(uint16_t handle, const void* buffer, uint16_t count);
// Origin 0 start, 1 current, 2 end. The new position, or -1.
int32_t seekFile(uint16_t handle, int32_t position, int origin);
void closeFile(uint16_t handle);
// Every handle closed: a fresh start for the headless backend, where one
// process runs the game many times and a stop on a start-up failure leaves
// its files open, as the game does.
void closeAllFiles();

// Puts `count` bytes in the place of the file `name` in one step, so that the
// old file or the whole new one is there whatever happens, even with another
// copy of the game writing the same file: the bytes go to a temporary file
// beside it, created under a name of this process's own
// ("VELLMOR.SAV.<pid>.<8 hex digits>.tmp") with the old file's permissions,
// flushed to the disk and renamed over it, then the folder flushed so that
// the rename lasts. A symbolic link of that name stays a link and the file
// it points to is replaced (created where the link points when missing).
// Temporary files of that name's pattern left by a crash are removed once
// they are an hour old; nothing else in the folder is touched. False on
// failure, with the host's reason; the old file is then as it was.
bool replaceFile(const char* name, const void* bytes, size_t count, std::string& reason);
// The same safe write for a file named by a host path (the settings file),
// its folders made first. It is not a saved game: the hook below is not told,
// the host file hook is.
bool replaceHostFile(const std::string& path, const void* bytes, size_t count, std::string& reason);

// A whole small file by its host path (the settings file): missing, read,
// or failed with the host's reason (or "too large", past a megabyte).
enum class ReadResult : uint8_t { read, missing, failed };
constexpr size_t maximumHostFileSize = 1 << 20;
ReadResult readHostFile(const std::string& path, std::string& text, std::string& reason);

// Called after a file was replaced (a browser keeps the
// saved game in its own storage and copies it there then).
using FilesChangedHook = void (*)();
void setFilesChangedHook(FilesChangedHook hook);
// Called after replaceHostFile replaced a file (a browser copies the
// settings to its own storage then, without the page hearing of a saved
// game).
void setHostFileHook(FilesChangedHook hook);
// How many files were replaced since the program started: a change of it
// says a saved game may have changed.
uint32_t replacedFileCount();

// Whether anything (a file, a folder, ...) goes by that name.
bool nameTaken(const char* name);

// A host path for `name` (as given, or its lower-case form if only that
// exists), in its folder. False for a name that is not a plain file name.
bool hostFileName(const char* name, std::string& path);

// "" is the current folder. The save folder is made, with its parents, when
// a file is first created in it.
void setDataFolder(const std::string& folder, const std::vector<std::string>& dataNames);
void setSaveFolder(const std::string& folder);
const std::string& saveFolder();
// Each missing folder of `folder`, from the top down ("" is the current one).
bool makeFolders(const std::string& folder);

}  // namespace platform
