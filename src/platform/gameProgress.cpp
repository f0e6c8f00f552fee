/*
 * Forwards game progress to one listener and drops repeats; choosing a listener resets the last
 * value told to noGame, so its first news is never noGame.
 */
#include "platform/gameProgress.h"

namespace platform {

namespace {
GameProgressListener listener = nullptr;
GameProgress told = GameProgress::noGame;
}  // namespace

void listenToGameProgress(GameProgressListener chosen) {
  listener = chosen;
  told = GameProgress::noGame;
}

bool gameProgressHeard() { return listener != nullptr; }

void tellGameProgress(GameProgress progress) {
  if (!listener || progress == told) return;
  told = progress;
  listener(progress);
}

}  // namespace platform
