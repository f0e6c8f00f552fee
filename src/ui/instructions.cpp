#include "ui/instructions.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "render/frameBuffer.h"
#include "ui/fonts.h"
#include "ui/panels.h"

namespace {

constexpr int maxLines = 1000;
constexpr int lineWidth = 60;
constexpr int windowRows = 19;
constexpr int pageRows = 18;
// The most of the file read, a kilobyte a line on average: far more than
// any text of 1000 lines of 60 characters, and a file of gigabytes (or a
// line without an end) is not read to its end for the 60 characters a line
// the viewer keeps.
constexpr int32_t readBudget = maxLines * 1024;

// The line store borrows the frame buffer: 1000 lines of a length byte and
// 60 characters.
struct StoredLine {
  uint8_t length;
  char chars[lineWidth];
};
static_assert(sizeof(StoredLine) == 61 && maxLines * sizeof(StoredLine) <= 65535);

StoredLine* lines() { return reinterpret_cast<StoredLine*>(frameBuffer); }

// Reads a DOS text file byte by byte: lines end at a carriage return (a line
// feed right after it is skipped), the text at the end or at a Ctrl-Z, or
// where the read budget runs out (then `cut`).
struct TextFile {
  uint16_t handle = platform::badHandle;
  uint8_t buffer[512] = {};
  int filled = 0, at = 0;
  int32_t budgetLeft = readBudget;
  bool failed = false, cut = false, ended = false;

  int next() {  // the next byte, or -1 at the end of the text
    if (at == filled && !fill()) return -1;
    const uint8_t b = buffer[at];
    if (b == 26) return -1;
    ++at;
    return b;
  }
  int peek() {
    const int b = next();
    if (b >= 0) --at;
    return b;
  }
  bool fill() {
    if (ended) return false;
    // With the budget spent, one byte more tells a text that ends there
    // from one that was cut.
    const int32_t wanted = budgetLeft > 0 ? std::min(budgetLeft, int32_t(sizeof buffer)) : 1;
    const int32_t got = platform::readFile(handle, buffer, uint16_t(wanted));
    if (got < 0) failed = true;
    filled = got > 0 ? got : 0;
    at = 0;
    if (budgetLeft == 0 && filled > 0) {
      cut = buffer[0] != 26;
      filled = 0;
    }
    budgetLeft -= filled;
    ended = filled == 0;
    return !ended;
  }
};

void setLine(int n, const char* text, int length) {
  StoredLine& line = lines()[n];
  line.length = uint8_t(length);
  std::memcpy(line.chars, text, size_t(length));
}

// Says on the console that the viewer shows only the first `count` lines.
void reportCut(int count) {
  if (count == 1) return platform::consoleWriteLine("VELLMOR.TXT is too long: only its first line is shown.");
  char text[80];
  std::snprintf(text, sizeof text, "VELLMOR.TXT is too long: only its first %d lines are shown.", count);
  platform::consoleWriteLine(text);
}

// The line count, or -1 when the file cannot be read.
int loadLines() {
  for (int n = 0; n < maxLines; ++n) {
    lines()[n].length = lineWidth;
    std::memset(lines()[n].chars, ' ', lineWidth);
  }
  TextFile file;
  file.handle = platform::openFile("VELLMOR.TXT", platform::OpenMode::read);
  if (file.handle == platform::badHandle) return -1;
  int count = 0;
  while (count < maxLines && file.peek() >= 0) {
    char text[lineWidth];
    int length = 0;
    for (int b = file.next(); b >= 0 && b != 13; b = file.next())
      if (length < lineWidth) text[length++] = char(b);
    if (file.peek() == 10) file.next();
    setLine(count++, text, length);
  }
  const bool more = file.peek() >= 0;  // beyond the 1000th line
  platform::closeFile(file.handle);
  if (file.failed) return -1;
  if (more || file.cut) reportCut(count);
  return count;
}

void drawWindow(int top) {
  for (int i = 0; i < windowRows; ++i) {
    const int16_t y = int16_t(15 + 9 * i);
    fillRectOn(11, y, 310, int16_t(y + 8), screen, 1);
    if (top + i <= maxLines - 1) {
      const StoredLine& line = lines()[top + i];
      drawTextOnBox(11, y, Text(line.chars, line.length), 14, 1, 1);
    }
  }
}

// Moves the top line as the key says; false when the key (or a closed
// window) closes the viewer.
bool followKey(int& top, int lineCount) {
  while (!platform::keyOrCloseWaiting()) platform::idle();
  if (!platform::keyWaiting()) return false;
  uint8_t key = platform::readKey();
  if (key >= 'a' && key <= 'z') key = uint8_t(key - 'a' + 'A');
  if (key == 'Q' || key == 27 || key == 13) return false;
  if (key != 0) return true;
  switch (platform::readKey()) {  // an extended key's scan code
    case 71: top = 0; break;
    case 72: top -= 1; break;
    case 73: top -= pageRows; break;
    case 79: top = lineCount - pageRows; break;
    case 80: top += 1; break;
    case 81: top += pageRows; break;
    default: break;
  }
  return true;
}

}  // namespace

void showInstructions() {
  int lineCount = loadLines();
  if (lineCount < 0) {
    // Without its text the viewer still opens, so a game in progress is kept.
    const char* const notice = "The instructions (VELLMOR.TXT) could not be read.";
    setLine(0, notice, int(std::strlen(notice)));
    lineCount = 1;
  }
  drawPanel(6, 9, 314, 190);
  drawWell(9, 12, 311, 187, 1);
  int top = 0;
  for (;;) {
    drawWindow(top);
    if (!followKey(top, lineCount)) return;
    if (top > lineCount - pageRows) top = lineCount - pageRows;
    if (top < 0) top = 0;
  }
}
