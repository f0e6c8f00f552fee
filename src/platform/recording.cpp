/*
 * Writes the recording as text lines through one file-scope Recorder that every function shares.
 * startRecording must come first: it closes any earlier file, clears the state, opens the new file
 * and writes the header lines. The record functions then append tick-stamped lines.
 * finishRecording or abandonRecording closes the file. Every write is skipped while no file is
 * open, and after the first failure, until the next start.
 */
#include "platform/recording.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/host.h"
#include "platform/keyNames.h"

namespace platform {

namespace {

struct Recorder {
  std::FILE* file = nullptr;
  std::string path;
  bool failed = false;
  // Start at -1, outside the clamped ranges 0..319 and 0..199, so the first mouse event always
  // differs and is written.
  int lastColumn = -1, lastRow = -1;
  uint16_t lastButtons = 0;
};
Recorder recorder;

// A recording that cannot be written is said once, at once: the game goes on
// and the program's exit code tells it was cut short.
void checkWritten(bool written) {
  if (written || recorder.failed) return;
  // errno is saved first, before building the message can change it.
  const int error = errno;
  recorder.failed = true;
  consoleWriteLine(("cannot write the recording " + recorder.path + ": " + std::strerror(error)).c_str());
}

void writeLine(const std::string& line) {
  if (!recorder.file || recorder.failed) return;
  checkWritten(std::fputs(line.c_str(), recorder.file) >= 0 && std::fputc('\n', recorder.file) != EOF);
}

// Events are stamped with the tick of the game's clock as the poll that
// hands them over sees it, the tick a replay hands them over at.
void writeEvent(const std::string& action) {
  // The integer division gives every event within one tick the same stamp.
  writeLine(std::to_string(backend().now() / timerCyclesPerTick) + " " + action);
}

}  // namespace

bool startRecording(const std::string& path, const char* version, uint32_t seed, std::string& error) {
  if (recorder.file) std::fclose(recorder.file);
  recorder = Recorder{};
  recorder.file = std::fopen(path.c_str(), "w");
  if (!recorder.file) {
    error = "cannot create " + path + ": " + std::strerror(errno);
    return false;
  }
  recorder.path = path;
  writeLine("# Vellmor recording: a headless script (see the README)");
  writeLine(std::string("version ") + version);
  writeLine("seed " + std::to_string(seed));
  return true;
}

bool isRecording() { return recorder.file != nullptr; }

void recordKey(uint8_t scanCode, bool greyKey, bool released) {
  writeEvent((released ? "release " : "press ") + keyName(scanCode, greyKey));
}

void recordMouse(int column, int row, uint16_t buttons) {
  column = std::clamp(column, 0, 319);
  row = std::clamp(row, 0, 199);
  buttons &= 7;
  // Only a change is written. Clamping comes first, so a move from column -5 to -20 stays at
  // column 0 and writes nothing.
  if (column == recorder.lastColumn && row == recorder.lastRow && buttons == recorder.lastButtons) return;
  recorder.lastColumn = column;
  recorder.lastRow = row;
  recorder.lastButtons = buttons;
  std::string action = "mouse " + std::to_string(column) + " " + std::to_string(row);
  if (buttons & 1) action += " left";
  if (buttons & 2) action += " right";
  if (buttons & 4) action += " middle";
  writeEvent(action);
}

void recordClose() { writeEvent("close"); }

void recordLate(const LateJump& jump) {
  // The line is stamped with the jump's own tick, not the clock, and gives the distance jumped.
  writeLine(std::to_string(jump.tick) + " late " + std::to_string(jump.toTick - jump.tick) + " poll " +
            std::to_string(jump.poll));
}

bool finishRecording(uint32_t finalChecksum) {
  if (!recorder.file) return true;
  char end[32];
  // Example: checksum 255 prints as 000000ff, padded to eight digits.
  std::snprintf(end, sizeof end, "end %u %08x", unsigned(backend().now() / timerCyclesPerTick),
                unsigned(finalChecksum));
  writeLine(end);
  // The flush comes before the close, so a buffered write error surfaces here. Only the first
  // error is reported.
  checkWritten(std::fflush(recorder.file) == 0);
  checkWritten(std::fclose(recorder.file) == 0);
  recorder.file = nullptr;
  // The result is true when no recording was open.
  return !recorder.failed;
}

void abandonRecording() {
  if (recorder.file) std::fclose(recorder.file);
  recorder = Recorder{};
}

}  // namespace platform
