/*
 * Ends the program on a start-up failure; the display is closed before any console line is
 * written, and exitProgram does not return here.
 */
#include "flow/fatalError.h"

#include "platform/console.h"
#include "platform/display.h"

const char* const titleBanner = "Vellmor v1.11  (c) 2026 The Vellmor Team";
const char* const rightsNotice = "Free to play and to share. Made with care for the PC of old.";

void fatalError(const Text& message) {
  platform::closeDisplay();
  platform::consoleWriteLine(titleBanner);
  platform::consoleWriteLine("");
  platform::consoleWriteLine(message.c_str());
  platform::consoleWriteLine("");
  platform::exitProgram(1);
}
