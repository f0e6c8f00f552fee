// One game, frame by frame, until the player confirms going back to the menu.
#pragma once

void runGame();
