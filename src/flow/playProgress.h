// Whether the game in play holds anything its saved game does not, told to a
// host that asks before it is left (platform/gameProgress.h): the hero's
// place, what he holds and carries, his light, colour and life, where each
// item lies and which monsters live. What changes between frames on its own
// (animations, monsters walking about) is not progress. A game just begun or
// just loaded has nothing to lose; a save, or a saved game replaced from
// outside, sets the mark anew. Nothing at all is done while no host listens.
#pragma once

void startPlayProgress();  // a game begins, new or restored
void notePlayProgress();   // after each frame of play
void endPlayProgress();    // back to the menu
