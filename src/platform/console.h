// The text console and the end of the program.
#pragma once

namespace platform {

void consoleWrite(const char* text);
void consoleWriteLine(const char* text);
// Ends a line left open ("Loading..."), as the switch back to text mode
// starts the console afresh.
void consoleFreshLine();
// Removes the picture (text mode) and ends the program with `code`. It lives
// with the display (display.cpp), which it closes for good.
[[noreturn]] void exitProgram(int code);

// The player closed the window. The request stands until the game takes it,
// and the game decides what it means where it stands: the quit question in
// play, Quit in the menu, the end of a dialog or of the credits.
void requestClose();
bool closeRequested();
void takeCloseRequest();

}  // namespace platform
