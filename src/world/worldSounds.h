// The sound effects the world's events start, and the hook through which the
// rules start them. The game connects the hook to the speaker's effects at
// start-up; until then it does nothing, so the rules also run silent (tools,
// tests).
#pragma once
#include <cstdint>

// The effects by the event that starts them; the speaker plays effect n as
// its n-th run of tones, and silence for 0 or any number above 9.
enum SoundEffect : int16_t {
  silence = 0,
  pickUpSound = 1,  // a key, a light, or a carried item into empty hands (hero or bat)
  dropSound = 2,    // the hero or a bat puts its item down
  swapSound = 3,    // one item let go to take another
  deathSound = 4,   // the hero is struck
  breathSound = 5,  // a dragon starts breathing fire
  dragonSlainSound = 6,
  monsterSlainSound = 7,  // a fire, skeleton, crawler or bat
  teleportSound = 8,      // the hero steps on a teleporter pad
  victorySound = 9,       // the victory starts, and again when its colours end
};

struct WorldSounds {
  void (*startSound)(SoundEffect effect);
};

extern WorldSounds worldSounds;
