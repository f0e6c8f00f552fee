// One frame of the world's rules, as the game loop runs it: the frame
// counter, every monster in slot order, then the hero's step.
#pragma once

void stepWorld();
