// What the monsters do each frame: dragons wander, line up and breathe fire;
// bats carry items about; fires, skeletons and crawlers walk and strike.
#pragma once
#include <cstdint>

void updateMonster(int slot);
void faceHero(int slot);
void stepTarget(int slot, int16_t& nx, int16_t& ny);
bool sameRoom(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
