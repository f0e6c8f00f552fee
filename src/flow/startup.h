// The program from start to end: the modules' start-up steps, the game's
// start-up (fonts, graphics, palettes, map, logo, images, mouse), the main
// menu, and the shut-down with the credits.
#pragma once
#include <cstdint>

// Everything; ends the program (exit code 0, or 1 after a start-up failure).
[[noreturn]] void runVellmor(uint32_t seed);

void startModules();
void startUp(uint32_t seed);
[[noreturn]] void shutDown();
