// The program from start to end: the modules' start-up steps, the game's
// start-up (fonts, graphics, palettes, map, logo, images, mouse), the main
// menu, and the shut-down with the credits.
#pragma once
#include <cstdint>
#include <string>

// Everything; ends the program (exit code 0, or 1 after a start-up failure).
[[noreturn]] void runVellmor(uint32_t seed);

// The game's own data files, which it only reads.
extern const char* const archiveName;
extern const char* const dataFileNames[3];
// When no folder held the data: where the host looked, for the message that
// the archive cannot be opened ("looked in ...").
extern std::string dataSearchNote;

void startModules();
void startUp(uint32_t seed);
[[noreturn]] void shutDown();
