// The small modal boxes: About, the save and load confirmations, the yes/no
// question, the victory message, and a notice for a save or load that failed.
// Each leaves the screen exactly as it found it.
#pragma once

#include "resources/text.h"

void showAbout();
bool confirmSave();  // true when the game was saved
void confirmLoad();
bool askYesNo(const Text& message);
void showVictoryMessage();
void showNotice(const Text& message);
