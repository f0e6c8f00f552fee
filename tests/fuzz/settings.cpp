// The settings file from the fuzzer: read over the defaults as the game reads
// vellmor.conf; what it keeps must write out and read back to the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "flow/settingsFile.h"
#include "fuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::enterWorkFolder("settings", argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PlayerSettings settings;
  readSettingsText(std::string(reinterpret_cast<const char*>(data), size), settings);
  PlayerSettings again;
  if (!readSettingsText(settingsText(settings), again).empty() || !(again == settings)) std::abort();
  return 0;
}
