// The text console and the end of the program.
#pragma once

namespace platform {

void consoleWrite(const char* text);
void consoleWriteLine(const char* text);
// Ends a line left open ("Loading..."), as the switch back to text mode
// starts the console afresh.
void consoleFreshLine();
// Removes the picture (text mode) and ends the program with `code`.
[[noreturn]] void exitProgram(int code);

}  // namespace platform
