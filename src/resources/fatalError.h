// The one way the game stops on a start-up failure, and the title banner it
// shares with the console output of start-up and shut-down.
#pragma once

#include "resources/text.h"

// The banner's two halves, as the About box shows them on two lines; the
// console prints them as one.
extern const char* const versionNumber;  // the version, as recordings name it
extern const char* const versionText;    // "v" and the version, as the menu shows it
extern const char* const titleLine;
extern const char* const rightsNotice;
extern const char* const titleBanner;

// Text mode, the banner, an empty line, the message, an empty line, exit 1.
[[noreturn]] void fatalError(const Text& message);
[[noreturn]] void fatalError(const char* message);  // a line longer than a Text
