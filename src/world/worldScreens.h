// What the rules of the world ask of the screens: the status panel, the
// shield's rescue message and the victory. The game fills these in at
// start-up; until then they do nothing, so the rules also run alone.
#pragma once

struct WorldScreens {
  void (*redrawStatusPanel)();
  void (*rescueMessage)();
  void (*victorySequence)();
};

extern WorldScreens worldScreens;
