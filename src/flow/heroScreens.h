// The screens the world's rules call for: the shield's rescue message and
// the victory, drawn over the frozen playfield.
#pragma once

void showRescueMessage();
void victorySequence();
// Hands the two screens to the world's rules.
void connectHeroScreens();
