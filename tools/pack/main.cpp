// vellmor-pack <assets dir> <output dir>: builds VELLMOR.IDF, VELLMOR.IMG and
// VELLMOR.TXT from the editable sources, or names the source at fault.
#include <cstdio>
#include <filesystem>
#include <string>

#include "lib/pack.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: vellmor-pack <assets dir> <output dir>\n");
    return 2;
  }
  PackedData data;
  std::string error;
  std::error_code made;
  std::filesystem::create_directories(argv[2], made);
  if (!buildData(argv[1], data, error) || !writeData(data, argv[2], error)) {
    std::fprintf(stderr, "vellmor-pack: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
