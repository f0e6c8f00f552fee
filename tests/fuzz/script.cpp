// A headless event script from the fuzzer: parsed as --script files are.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::enterWorkFolder("script", argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::freshPlatform();
  std::string error;
  headless::loadScript(std::string(reinterpret_cast<const char*>(data), size), error);
  headless::lastScriptedTick();
  return 0;
}
