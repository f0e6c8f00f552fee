#include "platform/console.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/display.h"
#include "platform/host.h"

namespace platform {

namespace {
ExitHook exitHook = nullptr;
ConsoleSink consoleSink = nullptr;
bool atLineStart = true;
bool closing = false;
}  // namespace

void requestClose() { closing = true; }
bool closeRequested() { return closing; }
void takeCloseRequest() { closing = false; }

void setExitHook(ExitHook hook) { exitHook = hook; }
void setConsoleSink(ConsoleSink sink) { consoleSink = sink; }

void consoleWrite(const char* text) {
  if (*text) atLineStart = text[std::strlen(text) - 1] == '\n';
  if (consoleSink) return consoleSink(text);
  std::fputs(text, stdout);
  std::fflush(stdout);
}

void consoleWriteLine(const char* text) {
  consoleWrite(text);
  consoleWrite("\n");
}

void consoleFreshLine() {
  if (!atLineStart) consoleWrite("\n");
}

void exitProgram(int code) {
  closeDisplay();
  std::fflush(stdout);
  if (exitHook) exitHook(code);  // the headless tests' way out; may not return
  backend().shutdown();
  std::exit(code);
}

}  // namespace platform
