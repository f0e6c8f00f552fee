/*
 * Builds the title banner from the build's version and the rights text, and stops the program. The
 * Text overload hands its characters to the char* one, which closes the display, writes the banner
 * and the message to the console, and exits with code 1.
 */
#include "resources/fatalError.h"

#include "platform/console.h"
#include "platform/display.h"

// The version comes from the build (the project's version in CMakeLists.txt).
#define VELLMOR_TITLE "Vellmor v" VELLMOR_VERSION "  (c) 2026"
const char* const versionNumber = VELLMOR_VERSION;
const char* const versionText = "v" VELLMOR_VERSION;
#define VELLMOR_RIGHTS "The Vellmor Team. Free to share."
const char* const titleLine = VELLMOR_TITLE;
const char* const rightsNotice = VELLMOR_RIGHTS;
const char* const titleBanner = VELLMOR_TITLE "  " VELLMOR_RIGHTS;

void fatalError(const Text& message) { fatalError(message.c_str()); }

void fatalError(const char* message) {
  platform::closeDisplay();
  platform::consoleFreshLine();
  platform::consoleWriteLine(titleBanner);
  platform::consoleWriteLine("");
  platform::consoleWriteLine(message);
  platform::consoleWriteLine("");
  platform::exitProgram(1);
}
