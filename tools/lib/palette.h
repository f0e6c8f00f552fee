// Palettes: the text form "index: red green blue  # name" (components 0..63,
// all 256 entries in order) and the game's 768-byte .PAL form.
#pragma once
#include "lib/sourceText.h"

constexpr int paletteBytes = 768;

bool parsePalette(const SourceFile& file, Bytes& palette, std::string& error);
