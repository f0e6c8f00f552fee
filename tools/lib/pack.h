// The packer: every editable source of assets/ into the game's three data
// files, the same bytes for the same sources. Each refusal names the source
// file (and line) at fault.
#pragma once
#include "lib/sourceText.h"

struct PackedData {
  Bytes idf;  // VELLMOR.IDF
  Bytes img;  // VELLMOR.IMG
  Bytes txt;  // VELLMOR.TXT
};

bool buildData(const std::string& assetsDir, PackedData& data, std::string& error);
// Writes the three files into `outDir` (which must exist).
bool writeData(const PackedData& data, const std::string& outDir, std::string& error);
