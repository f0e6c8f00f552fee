// Drawing the contact sheets; the files written are listed in `written`.
#pragma once
#include <string>
#include <vector>

// The game's data loaded the way the game loads it (its folder becomes the
// current one): archive, fonts, palettes, images.
bool loadSheetData(const std::string& dataDir, std::string& error);

bool writeSheets(const std::string& dataDir, const std::string& outDir, int scale, std::vector<std::string>& written,
                 std::string& error);
