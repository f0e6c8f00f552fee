// Whether leaving the program now would lose anything: the game tells the
// host when a game is in play with changes its saved game does not hold, when
// everything in play is saved, and when no game is in play. A host that can be
// left by accident (a web page, closed or reloaded) listens and asks first;
// without a listener the game does not even look.
#pragma once
#include <cstdint>

namespace platform {

enum class GameProgress : uint8_t { noGame, unsaved, saved };

using GameProgressListener = void (*)(GameProgress progress);
void listenToGameProgress(GameProgressListener listener);  // nullptr: nobody listens
bool gameProgressHeard();

// Only a change reaches the listener.
void tellGameProgress(GameProgress progress);

}  // namespace platform
