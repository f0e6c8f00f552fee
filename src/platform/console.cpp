/*
 * Writes text to stdout or to a sink set in its place, and remembers whether the last text ended a
 * line, so consoleFreshLine and consoleWriteLine add a newline only when one is open. It also
 * holds the window's close request until the game takes it.
 */
#include "platform/console.h"

#include <cstdio>
#include <cstring>

#include "platform/host.h"
#include "platform/recording.h"

namespace platform {

namespace {
ConsoleSink consoleSink = nullptr;
bool atLineStart = true;
bool closing = false;
}  // namespace

void requestClose() {
  // A close during recording also goes into the recording.
  if (isRecording()) recordClose();
  closing = true;
}
bool closeRequested() { return closing; }
void takeCloseRequest() { closing = false; }

void setConsoleSink(ConsoleSink sink) { consoleSink = sink; }

void consoleWrite(const char* text) {
  // Empty text leaves the line state as it was.
  if (*text) atLineStart = text[std::strlen(text) - 1] == '\n';
  if (consoleSink) return consoleSink(text);
  std::fputs(text, stdout);
  std::fflush(stdout);
}

// A line never runs on from one left open ("Loading...").
void consoleWriteLine(const char* text) {
  consoleFreshLine();
  consoleWrite(text);
  consoleWrite("\n");
}

void consoleFreshLine() {
  if (!atLineStart) consoleWrite("\n");
}

}  // namespace platform
