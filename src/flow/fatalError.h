// The one way the game stops on a start-up failure, and the title banner it
// shares with the console output of start-up and shut-down.
#pragma once

#include "resources/text.h"

extern const char* const titleBanner;
extern const char* const rightsNotice;

// Text mode, the banner, an empty line, the message, an empty line, exit 1.
[[noreturn]] void fatalError(const Text& message);
