// vellmor-sheet <data dir> <out dir> [--scale N]: contact sheets of the game's
// data, drawn by the game's own loaders and blitters: every image of
// VELLMOR.IMG in load order with its table and slot (lit and dark), each
// font's glyphs, the credits' font and text, the logo, the palettes and the
// world map, as PNG files.
// vellmor-sheet <data dir> <out dir> --icons: the program's icons instead,
// <out dir>/<N>x<N>/apps/vellmor.png for the hicolor theme.
// vellmor-sheet <data dir> <out dir> --web-icons: the web page's icons,
// <out dir>/vellmor-<N>.png.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "sheet/icons.h"
#include "sheet/sheet.h"

int main(int argc, char** argv) {
  const bool icons = argc == 4 && std::string(argv[3]) == "--icons";
  const bool webIcons = argc == 4 && std::string(argv[3]) == "--web-icons";
  int scale = 2;
  if (argc == 5 && std::string(argv[3]) == "--scale") scale = std::atoi(argv[4]);
  if ((argc != 3 && argc != 5 && !icons && !webIcons) || scale < 1 || scale > 8) {
    std::fprintf(stderr,
                 "usage: vellmor-sheet <data dir> <out dir> [--scale 1..8]   (default scale 2)\n"
                 "       vellmor-sheet <data dir> <out dir> --icons\n"
                 "       vellmor-sheet <data dir> <out dir> --web-icons\n");
    return 2;
  }
  std::error_code made;
  std::filesystem::create_directories(argv[2], made);
  std::string error;
  std::vector<std::string> written;
  const std::string out = std::filesystem::absolute(argv[2]).string();
  const bool done = icons      ? writeIcons(argv[1], out, written, error)
                    : webIcons ? writeWebIcons(argv[1], out, written, error)
                               : writeSheets(argv[1], out, scale, written, error);
  if (!done) {
    std::fprintf(stderr, "vellmor-sheet: %s\n", error.c_str());
    return 1;
  }
  for (const std::string& path : written) std::printf("%s\n", path.c_str());
  return 0;
}
