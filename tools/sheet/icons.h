// The program's icon in every size a desktop asks for: the dragon about to
// breathe fire, from VELLMOR.IMG, on a clear ground. Large sizes keep its
// pixels whole (an exact multiple); small ones are averaged down.
#pragma once
#include <string>
#include <vector>

constexpr int iconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
// The web page's: favicons (16-48), a phone's home screen (180 for iOS, 192
// and 512 for the web app manifest).
constexpr int webIconSizes[] = {16, 32, 48, 180, 192, 512};

// Writes <outDir>/<N>x<N>/apps/vellmor.png for each size, the hicolor
// theme's layout; the files written are listed in `written`.
bool writeIcons(const std::string& dataDir, const std::string& outDir, std::vector<std::string>& written,
                std::string& error);

// Writes <outDir>/vellmor-<N>.png for each of the web page's sizes, drawn the
// same way.
bool writeWebIcons(const std::string& dataDir, const std::string& outDir, std::vector<std::string>& written,
                   std::string& error);
