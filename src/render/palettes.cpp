#include "render/palettes.h"

Palette defaultPalette{};
Palette normalPalette{};
Palette fadePalette{};
