// The host's command line from the fuzzer: the input split into words at
// NULs, blanks and line ends, after the program's name, parsed as main does.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "flow/hostOptions.h"
#include "fuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::enterWorkFolder("options", argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> words{"vellmor"};
  std::string word;
  // A NUL ends a word even when it is empty ("" is an argument too); blanks
  // only separate.
  for (size_t i = 0; i < size; ++i) {
    const char c = char(data[i]);
    if (c == '\0' || ((c == ' ' || c == '\t' || c == '\n') && !word.empty())) {
      words.push_back(word);
      word.clear();
    } else if (c != ' ' && c != '\t' && c != '\n') {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  argv.push_back(nullptr);
  HostOptions options;
  std::string error;
  parseHostOptions(int(words.size()), argv.data(), options, error);
  return 0;
}
