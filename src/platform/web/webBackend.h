// The browser backend: the game as WebAssembly on a web page. The picture
// goes to the page's canvas, keys and the mouse come from the page's events,
// the speaker plays through Web Audio, the data files are packed into the
// page and the saved game is kept in the browser's own storage (IndexedDB).
// The game's waiting loops yield to the browser while they wait (Asyncify).
#pragma once

namespace web {

// Where the page's data files are, and where the saved game is kept.
constexpr const char* dataFolder = "/data";
constexpr const char* saveFolder = "/save";

// Selects the backend; returns once the saved games kept by the browser are
// back in the save folder.
// `scripted`: a script (loaded first) is the only player, on its own clock.
void start(bool scripted);

}  // namespace web
