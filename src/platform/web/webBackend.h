// The browser backend: the game as WebAssembly on a web page. The picture
// goes to the page's canvas, keys and the mouse come from the page's events,
// the speaker plays through Web Audio, the data files are packed into the
// page and the saved game is kept in the browser's own storage (IndexedDB).
// The game's waiting loops yield to the browser while they wait (Asyncify).
// The page may run the program again (Play again) without reloading: each
// start is a fresh machine.
#pragma once
#include <cstdint>

// What the page calls in the game is exported where it is defined.
#define VELLMOR_PAGE_EXPORT extern "C" __attribute__((used, visibility("default")))

namespace web {

// Where the page's data files are, and where the saved game is kept.
constexpr const char* dataFolder = "/data";
constexpr const char* saveFolder = "/save";
constexpr const char* settingsFile = "/save/vellmor.conf";  // the player's settings, kept there too

// realTime: the player at the keyboard, on the page's clock. scripted: a
// script or a recording (loaded after the start) is the only player, on its
// own clock, as the headless game plays it. recording: the player, on the
// game's own clock kept up with the page's, every event written down as the
// desktop's --record does.
enum class Timing { realTime, scripted, recording };

// Selects the backend on a fresh machine; returns once the saved games kept
// by the browser are back in the save folder.
void start(Timing timing);

// Work the page asks of the game (replacing the saved game) runs on the
// game's own thread of control: at the game's next wait while a run is under
// way (the game's waits are where it is suspended, and a file written to the
// browser's storage suspends too), at once when none is.
using PageTask = void (*)();
void runForThePage(PageTask task);

// The page follows the player's settings in effect (platform/hostSettings.h):
// the sound, full screen, the picture's fit, the controllers, now and at
// every change; the page's own changes are kept as the player's. Not for a
// scripted run, which leaves the page as the player set it.
void followSettings();

// What the page is told of a run's end beyond the end itself: a recording
// it may offer, a replay's verdict, or why the program could not start.
void recordingReady(const char* path);
void replayEnded(uint32_t tick, uint32_t checksum, bool asRecorded, uint32_t recordedTick);
void startFailed(const char* message);
// Module[hook](value), when the page has that hook.
void tellPage(const char* hook, int value);

}  // namespace web
