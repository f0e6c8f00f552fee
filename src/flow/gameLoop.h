// One game, frame by frame, until the player confirms going back to the menu.
#pragma once

void runGame();

// The player closed the window during play and said yes to the quit
// question: the menu quits too, and the program ends the normal way.
extern bool leavingProgram;

// When set, called after every frame of play (the soak test checks the
// world's invariants through it).
using FrameObserver = void (*)();
extern FrameObserver frameObserver;
