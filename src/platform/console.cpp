#include "platform/console.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/display.h"
#include "platform/host.h"
#include "platform/recording.h"

namespace platform {

namespace {
ExitHook exitHook = nullptr;
EndOfRunHook endOfRunHook = nullptr;
ConsoleSink consoleSink = nullptr;
bool atLineStart = true;
bool closing = false;
}  // namespace

void requestClose() {
  if (isRecording()) recordClose();
  closing = true;
}
bool closeRequested() { return closing; }
void takeCloseRequest() { closing = false; }

void setExitHook(ExitHook hook) { exitHook = hook; }
void setEndOfRunHook(EndOfRunHook hook) { endOfRunHook = hook; }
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
  if (const EndOfRunHook hook = endOfRunHook) {
    endOfRunHook = nullptr;  // once, even if the hook itself ends the program
    code = hook(code);
  }
  closeDisplay();
  std::fflush(stdout);
  if (exitHook) exitHook(code);  // the headless tests' way out; may not return
  backend().shutdown();
  std::exit(code);
}

}  // namespace platform
