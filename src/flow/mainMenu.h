// The main menu: a field of dark dragons, the title and five buttons.
#pragma once

void mainMenu();
void drawMainMenu();
