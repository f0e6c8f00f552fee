// A headless event script from the fuzzer: parsed as scripts and recordings
// in memory are, and checked as a --script file is, read in blocks.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzzSupport.h"
#include "platform/scriptedInput.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::enterWorkFolder("script", argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::freshPlatform();
  std::string error;
  const std::string text(reinterpret_cast<const char*>(data), size);
  headless::loadScript(text, error);
  platform::lastScriptedTick();
  fuzz::freshPlatform();
  headless::Recording recording;
  headless::loadRecording(text, "1.11", recording, error);
  platform::lastScriptedTick();
  fuzz::freshPlatform();
  std::FILE* file = std::fopen("script.txt", "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  headless::loadScriptFile("script.txt", error);
  headless::stopScriptFile();
  return 0;
}
