// The game's palettes, the fades between black and a picture, the maker's
// logo at start-up and the darker palette of the menu.
#pragma once
#include <cstdint>

#include "render/frameBuffer.h"

extern Palette defaultPalette;  // DEFAULT.PAL: play, menu, victory
extern Palette normalPalette;   // NORMAL.PAL: the credits
extern Palette fadePalette;     // the picture a fade goes to or from
