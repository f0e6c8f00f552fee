// What every fuzz target shares: the headless platform with the program's
// end caught and the console kept, a fresh empty folder made once as the
// current directory (removed at exit), and the game's own data files copied
// into it from the build when a target needs them.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/headless/headless.h"
#include "render/frameBuffer.h"
#include "ui/fonts.h"

#ifndef VELLMOR_FUZZ_DATA
#error "VELLMOR_FUZZ_DATA names the build's data folder"
#endif

namespace fuzz {

using Bytes = std::vector<uint8_t>;

inline std::filesystem::path& workFolder() {
  static std::filesystem::path folder;
  return folder;
}

inline void removeWorkFolder() {
  std::error_code ignored;
  if (!workFolder().empty()) std::filesystem::remove_all(workFolder(), ignored);
}

// libFuzzer reads its inputs and writes its findings by the paths it was
// given, after LLVMFuzzerInitialize has changed the current directory: every
// relative path among the arguments is made absolute first, and findings go
// to the folder the run started in unless an artifact prefix says otherwise.
inline void makePathsAbsolute(int* argc, char*** argv, const std::filesystem::path& from) {
  static std::vector<std::string> words;
  static std::vector<char*> pointers;
  const std::string base = from.string() + "/";
  const char* const pathFlags[] = {
      "-artifact_prefix=", "-exact_artifact_path=", "-dict=", "-features_dir=", "-merge_control_file=",
      "-data_flow_trace=", "-mutation_graph_file="};
  bool artifactsPlaced = false;
  words.assign(*argv, *argv + *argc);
  for (size_t i = 1; i < words.size(); ++i) {
    std::string& word = words[i];
    if (word.empty()) continue;
    if (word[0] != '-') {
      if (word[0] != '/') word = base + word;
      continue;
    }
    for (const char* flag : pathFlags) {
      const size_t length = std::strlen(flag);
      if (word.compare(0, length, flag) != 0) continue;
      if (word.size() > length && word[length] != '/') word.insert(length, base);
      if (std::strcmp(flag, "-artifact_prefix=") == 0 || std::strcmp(flag, "-exact_artifact_path=") == 0)
        artifactsPlaced = true;
    }
  }
  if (!artifactsPlaced) words.push_back("-artifact_prefix=" + base);
  pointers.clear();
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  *argc = int(words.size());
  *argv = pointers.data();
}

// Once, from LLVMFuzzerInitialize: a new folder under the system's temporary
// one becomes the current directory for the whole run.
inline void enterWorkFolder(const char* target, int* argc, char*** argv) {
  makePathsAbsolute(argc, argv, std::filesystem::current_path());
  std::string pattern =
      (std::filesystem::temp_directory_path() / ("vellmor-fuzz-" + std::string(target) + "-XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    std::abort();
  }
  workFolder() = pattern;
  std::filesystem::current_path(workFolder());
  std::atexit(removeWorkFolder);
}

// Back to a machine just started: tick 0, nothing scheduled, console kept,
// the program's end thrown as headless::ProgramExit.
inline void freshPlatform() {
  headless::start();
  headless::captureConsole(true);
  headless::catchExits(true);
}

// A fresh platform with the frame buffer and empty font slots, for the
// targets that draw.
inline void freshDrawing() {
  freshPlatform();
  if (!frameBuffer) initFrameBuffer();
  initFonts();
}

inline void writeFile(const char* name, const uint8_t* data, size_t size) {
  std::ofstream file(name, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  if (!file) {
    std::fprintf(stderr, "fuzz: cannot write %s\n", name);
    std::abort();
  }
}

// One of the game's data files from the build, into the current folder.
inline void copyDataFile(const char* name) {
  const std::filesystem::path from = std::filesystem::path(VELLMOR_FUZZ_DATA) / name;
  std::error_code error;
  std::filesystem::copy_file(from, name, std::filesystem::copy_options::overwrite_existing, error);
  if (error) {
    std::fprintf(stderr, "fuzz: cannot copy %s: %s (build the data first)\n", from.c_str(), error.message().c_str());
    std::abort();
  }
}

// The input cut or padded with zeros to exactly `size` bytes.
inline Bytes exactly(const uint8_t* data, size_t size, size_t wanted) {
  Bytes bytes(wanted, 0);
  std::memcpy(bytes.data(), data, size < wanted ? size : wanted);
  return bytes;
}

// Runs `call`; true when it ended the program (a fatal error) instead of returning.
template <typename Call>
bool endsProgram(Call call) {
  try {
    call();
  } catch (const headless::ProgramExit&) {
    return true;
  }
  return false;
}

}  // namespace fuzz
