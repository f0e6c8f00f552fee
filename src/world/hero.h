// The hero's step each frame, and the room change that sends the walking
// monsters home.
#pragma once

void stepHero();
void resetRoomMonsters();
