#include "platform/recording.h"

#include <algorithm>
#include <cstdio>

#include "platform/clock.h"
#include "platform/keyNames.h"

namespace platform {

namespace {

struct Recorder {
  std::FILE* file = nullptr;
  int lastColumn = -1, lastRow = -1;
  uint16_t lastButtons = 0;
};
Recorder recorder;

void writeEvent(const std::string& action) {
  if (!recorder.file) return;
  std::fprintf(recorder.file, "%u %s\n", unsigned(tickCount()), action.c_str());
}

}  // namespace

bool startRecording(const std::string& path, const char* version, uint32_t seed, std::string& error) {
  if (recorder.file) std::fclose(recorder.file);
  recorder = Recorder{};
  recorder.file = std::fopen(path.c_str(), "w");
  if (!recorder.file) {
    error = "cannot create " + path;
    return false;
  }
  std::fprintf(recorder.file, "# Vellmor recording: a headless script (see the README)\nversion %s\nseed %u\n", version,
               unsigned(seed));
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

void finishRecording(uint32_t finalChecksum) {
  if (!recorder.file) return;
  std::fprintf(recorder.file, "end %u %08x\n", unsigned(tickCount()), unsigned(finalChecksum));
  std::fclose(recorder.file);
  recorder.file = nullptr;
}

}  // namespace platform
