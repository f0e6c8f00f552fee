// The parts of the browser backend, each in its own file: the clock and the
// game's waits (webBackend.cpp), input from the page (webInput.cpp), the
// picture (webPresent.cpp), the speaker (webAudio.cpp), the saved games
// kept in the browser's storage (webStorage.cpp), the page's controllers
// and touch controls (webPads.cpp), the page's life around the game
// (webPage.cpp) and the player's settings in the page (webSettings.cpp).
// Only the backend sees this.
#pragma once
#include <cstdint>

namespace web {

constexpr const char* canvasTarget = "#screen";

// ---- time (webBackend.cpp) ------------------------------------------------
uint64_t now();      // the game's clock, in timer cycles
bool scriptedRun();  // a script is the only player, on its own clock

// ---- input (webInput.cpp) -------------------------------------------------
void listenForInput();  // the page's key and mouse events, queued (listens once)
void forgetInput();     // nothing queued, no key held: a fresh start
// A key pressed or let go, queued behind what has arrived (on-screen
// controls, controllers and the page's own keys come this way).
void queueKey(uint8_t scanCode, bool grey, bool released, char letter = 0);
// Anything else for the game's input (a controller's change, a finger as the
// mouse), done in its turn behind what has arrived, so the game sees every
// device's events in the order they happened.
using QueuedCall = void (*)(int, int, int);
void queueCall(QueuedCall call, int a, int b, int c);
// Controllers and the on-screen pad (webPads.cpp) start with nothing held.
void startPads();
bool inputArrived();    // something queued the game has not been given yet
void deliverArrived();  // the queue into the game's keyboard and mouse
void letKeysGo();       // a release queued for every key the game holds

// ---- the picture (webPresent.cpp) -----------------------------------------
bool openDisplay();
void closeDisplay();
uint64_t lastPresent();  // when the picture was last shown, in timer cycles
// Shows the picture if it changed, at most once a refresh; true when one
// is held back for the next refresh.
bool presentIfDue();

// ---- sound (webAudio.cpp) -------------------------------------------------
void speakerChanged(uint16_t hertz, uint64_t cycles);
void startSoundOnFirstTouch();
// The speaker's loudness (0..100) and whether it sounds bare or softened.
void setSound(int volume, bool rawSpeaker);

// ---- the saved games (webStorage.cpp) -------------------------------------
void loadKeptSaves();  // returns once the browser's copies are in the save folder
void keepSaves();      // the save folder to the browser's storage
void keepSettings();   // the same, after the settings file changed

// ---- the page's life (webPage.cpp) ---------------------------------------
// The page's clock in milliseconds, standing still while the page is hidden:
// the game's time neither runs on in a tab out of sight nor jumps ahead
// when the tab comes back.
double pageNow();
bool pageHidden();
// The page asked the program to stop where it stands (another tab took the
// game over, a recording is to be watched): it ends at its next wait.
void stopIfAsked();
void tellProgressToPage();  // the game's progress (platform/gameProgress.h) reaches the page
void startPage();           // a run starts: nothing asked of it yet
void endPage();             // the run ends
void runPageTasks();        // at a wait of the game: what the page asked of it

}  // namespace web
