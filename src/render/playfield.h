// The playfield: the hero's room with its neighbours' edge rows, and
// everything standing in it, lit or darkened, drawn afresh every frame.
#pragma once

void drawFrame();
