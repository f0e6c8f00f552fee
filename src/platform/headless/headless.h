// The headless backend: no window and no sound device. A virtual clock that
// moves when the game waits (a wait for the next tick moves it to that tick),
// a little on every poll (so loops that never wait see time pass too), or
// when a test moves it, key and mouse events scripted by tick, and
// pictures captured to PNG files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace headless {

// Selects the headless backend and returns the platform to its start: tick
// 0, empty keyboard queue, mouse reset, display closed, speaker silent,
// every file closed, nothing scheduled, memory budget back to its default.
void start();

// Moves the virtual clock on, delivering the ticks and the events that fall due.
void advanceTicks(uint32_t ticks);

// Events at a tick (delivered when the clock reaches it).
void scheduleKey(uint32_t tick, uint8_t scanCode, bool greyKey, bool released);
void scheduleMouse(uint32_t tick, int x, int y, uint16_t buttons);
void scheduleCapture(uint32_t tick, const std::string& path);
void scheduleClose(uint32_t tick);  // the player closes the window

// A script of events, one per line: "<tick> <action> ...", the tick absolute
// or "+n" after the previous line, never before the previous line's. Actions:
// press/release/tap <key>, type <text>, mouse <x> <y> [left] [right]
// [middle], shot <file.png> (inside the current folder), close (the window's
// close button), late <ticks> poll <n> (the clock jumped on, as a recording
// made on a busy machine says). False with a message naming the line when
// the script is not understood.
bool loadScript(const std::string& text, std::string& error);
constexpr uint32_t maxScriptTick = 100000000;  // about two months of play
// A file is checked whole, then read again as the clock reaches its lines,
// so that its length costs no memory; it must be a regular file.
bool loadScriptFile(const char* path, std::string& error);
void stopScriptFile();

// A recording is a script between a header ("version <v>", "seed <n>") and
// an end line ("end <tick> <checksum>"). Its events are scheduled as a
// script's; false, with the line and the reason, for another version, a bad
// line, a line that would do more than feed input (a screenshot), or a file
// cut short before its end line.
struct Recording {
  uint32_t seed = 0;
  uint32_t endTick = 0;
  uint32_t checksum = 0;
};
bool loadRecording(const std::string& text, const std::string& version, Recording& recording, std::string& error);
bool loadRecordingFile(const char* path, const std::string& version, Recording& recording, std::string& error);

// A wait that would take the clock past this tick ends the run with exit
// code 3 (a script that leaves the game waiting for ever).
void setTickLimit(uint32_t tick);

// No display: the graphics mode cannot be set.
void setDisplayAvailable(bool available);

struct SpeakerChange {
  uint32_t tick;    // when the host heard of it
  uint16_t hertz;   // 0: off
  uint64_t cycles;  // the change's own time (the tick it belongs to)
};
// The speaker's changes since logging was switched on (off at start).
void logSpeaker(bool on);
const std::vector<SpeakerChange>& speakerLog();

// Console output kept for the tests (instead of standard output).
void captureConsole(bool on);
const std::string& consoleOutput();

// The program's end, thrown instead of exiting while catchExits is on.
struct ProgramExit {
  int code;
};
void catchExits(bool on);

}  // namespace headless
