// Short words over the playfield that say a key did what the player asked:
// the sound switched on or off, the game saved. While the frames run
// unpaced (F5) a line says so for as long as they do, so that a player who
// pressed it by chance learns why the game races.
#pragma once

void flashNotice(const char* text);  // shown for two seconds
void clearNotices();
// Over the playfield just drawn on the screen (the next frame covers it).
void drawNotices();
