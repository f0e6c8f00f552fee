// The game's palettes, the fades between black and a picture, the maker's
// logo at start-up and the darker palette of the menu.
#pragma once
#include <cstdint>

#include "render/frameBuffer.h"

extern Palette defaultPalette;  // DEFAULT.PAL: play, menu, victory
extern Palette normalPalette;   // NORMAL.PAL: the credits
extern Palette fadePalette;     // the picture a fade goes to or from

// Until the next tick or a key (left in the queue).
void waitTick();
// Empties the keyboard queue, then n + 1 tick waits (none for n < 0).
void waitTicks(int16_t n);
// Black to fadePalette in five ticks, black from fadePalette in eleven; a key
// or a closed window cuts either short, and the key is thrown away.
void fadeIn();
void fadeOut();
// TARVO.IMG on the screen behind a black palette, TARVO.PAL in fadePalette.
void loadLogo();
// Fade in, hold about 30 seconds (a key ends it), fade out, then the default
// palette on a cleared screen.
void showLogo();
// The default palette with entries 128..255 at two thirds of entries 0..127.
void makeMenuPalette();
