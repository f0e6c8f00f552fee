// Setting the 320 x 200, 256-colour graphics mode at start-up.
#pragma once
#include <cstdint>

extern int16_t requestedMode;

void initGraphicsSetup();  // the module's start-up: requestedMode = 0
int16_t detectSvga256();
// Returns with the mode set, or explains on the console and ends the game.
void setUpGraphics();
