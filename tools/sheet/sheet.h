// Drawing the contact sheets; the files written are listed in `written`.
#pragma once
#include <string>
#include <vector>

bool writeSheets(const std::string& dataDir, const std::string& outDir, int scale, std::vector<std::string>& written,
                 std::string& error);
