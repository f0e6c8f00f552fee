/*
 * Writes the program's dragon icon as PNG files, one for each size in a list, either in the
 * hicolor theme's folders or flat for the web page. Both writers first load the game data through
 * loadSheetData, close the archive again and check that the dragon's picture exists. Then each
 * size is drawn by dragonIcon and written, stopping at the first file that fails.
 */
#include "sheet/icons.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "platform/png.h"
#include "render/icon.h"
#include "resources/archive.h"
#include "sheet/sheet.h"

namespace {

// The data's pictures loaded, or false with the reason.
bool loadDragon(const std::string& dataDir, std::string& error) {
  if (!loadSheetData(dataDir, error)) return false;
  // loadSheetData has already loaded all images, so the archive is closed at once.
  closeArchive(gameArchive);
  // An empty icon at size 1 shows the picture is absent; this is tested before any file is
  // written.
  if (dragonIcon(1).empty()) {
    error = dataDir + "/VELLMOR.IMG: the dragon's picture is missing";
    return false;
  }
  return true;
}

bool writeIcon(const std::filesystem::path& path, int size, std::vector<std::string>& written, std::string& error) {
  std::error_code failed;
  // A folder that cannot be made is held in failed and reported the same way as a failed write.
  std::filesystem::create_directories(path.parent_path(), failed);
  const std::vector<uint8_t> icon = dragonIcon(size);
  if (failed || !platform::writeRgbaPng(path.string().c_str(), icon.data(), size, size)) {
    error = path.string() + ": cannot be written";
    return false;
  }
  // Only files actually written are recorded, so after a failure written lists the ones made
  // before it.
  written.push_back(path.string());
  return true;
}

}  // namespace

bool writeIcons(const std::string& dataDir, const std::string& outDir, std::vector<std::string>& written,
                std::string& error) {
  if (!loadDragon(dataDir, error)) return false;
  for (int size : iconSizes) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    if (!writeIcon(std::filesystem::path(outDir) / name / "apps" / "vellmor.png", size, written, error)) return false;
  }
  return true;
}

bool writeWebIcons(const std::string& dataDir, const std::string& outDir, std::vector<std::string>& written,
                   std::string& error) {
  if (!loadDragon(dataDir, error)) return false;
  for (int size : webIconSizes) {
    const std::string name = "vellmor-" + std::to_string(size) + ".png";
    if (!writeIcon(std::filesystem::path(outDir) / name, size, written, error)) return false;
  }
  return true;
}
