// What happens when the hero is struck: death, or the shield's rescue.
#pragma once
#include <cstdint>

void killHero(bool burned);
