// The hero's step each frame, and the room change that sends the walking
// monsters home.
#pragma once
#include <cstdint>

// Pixels per frame by facing (0 up, clockwise): straight steps of 5, diagonal
// ones of 4 and 3.
constexpr int8_t heroStepX[8] = {0, 4, 5, 4, 0, -4, -5, -4};
constexpr int8_t heroStepY[8] = {-5, -3, 0, 3, 5, 3, 0, -3};

void stepHero();
void resetRoomMonsters();
