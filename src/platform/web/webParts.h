// The parts of the browser backend, each in its own file: the clock and the
// game's waits (webBackend.cpp), input from the page (webInput.cpp), the
// picture (webPresent.cpp), the speaker (webAudio.cpp) and the saved games
// kept in the browser's storage (webStorage.cpp). Only the backend sees this.
#pragma once
#include <cstdint>

namespace web {

constexpr const char* canvasTarget = "#screen";

// ---- time (webBackend.cpp) ------------------------------------------------
uint64_t now();      // the game's clock, in timer cycles
bool scriptedRun();  // a script is the only player, on its own clock

// ---- input (webInput.cpp) -------------------------------------------------
void listenForInput();  // the page's key and mouse events, queued
// A key pressed or let go, queued behind what has arrived (on-screen
// controls, controllers and the page's own keys come this way).
void queueKey(uint8_t scanCode, bool grey, bool released, char letter = 0);
bool inputArrived();    // something queued the game has not been given yet
void deliverArrived();  // the queue into the game's keyboard and mouse

// ---- the picture (webPresent.cpp) -----------------------------------------
bool openDisplay();
void closeDisplay();
bool displayOpen();
uint64_t lastPresent();  // when the picture was last shown, in timer cycles
// Shows the picture if it changed, at most once a refresh; true when one
// is held back for the next refresh.
bool presentIfDue();

// ---- sound (webAudio.cpp) -------------------------------------------------
void speakerChanged(uint16_t hertz, uint64_t cycles);
void startSoundOnFirstTouch();

// ---- the saved games (webStorage.cpp) -------------------------------------
void loadKeptSaves();  // returns once the browser's copies are in the save folder
void keepSaves();      // the save folder to the browser's storage

}  // namespace web
