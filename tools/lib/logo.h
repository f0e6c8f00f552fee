// The studio's logo shown at start-up: TARVO.IMG, a 320 x 200 picture, and
// TARVO.PAL, its own palette. It is painted from a short description (the
// words, the colours, a seed for the stars and hills) with the game's fonts,
// so it stays editable and reviewable (vellmor-sheet writes it as a PNG).
#pragma once
#include "lib/fontSource.h"

constexpr int logoWidth = 320, logoHeight = 200;

// `titleFont` letters the title at twice its size, `smallFont` the subtitle.
bool buildLogo(const SourceFile& description, const FontSource& titleFont, const FontSource& smallFont, Bytes& palette,
               Bytes& picture, std::string& error);
