/*
 * Implements the headless backend on top of the scripted clock and input. Its hooks open a display
 * only when that is allowed, read time from the scripted clock, and move that clock on polls and
 * waits. A poll, or a wait that would move the clock, checks the tick limit and ends the run with
 * code 3 rather than let a script leave the game waiting for ever. The functions for tests
 * schedule scripted events, set the limit and the display, and switch speaker logging, console
 * capture and exit catching; start clears this state before restarting the machine.
 */
#include "platform/headless/headless.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/gamepad.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/memory.h"
#include "platform/mouse.h"
#include "platform/png.h"
#include "platform/screenshot.h"
#include "platform/scriptedClock.h"
#include "platform/scriptedInput.h"
#include "platform/speaker.h"

namespace headless {

namespace {

// VGA's 320 x 200 mode refreshes 70 times a second.
constexpr uint64_t refreshPeriod = platform::timerCyclesPerSecond / 70;

struct State {
  bool displayAvailable = true;
  // UINT32_MAX by default, so only a test's setTickLimit makes giveUpPastTheLimit end a run.
  uint32_t tickLimit = UINT32_MAX;
  bool logSpeaker = false;
  std::vector<SpeakerChange> speaker;
  bool capture = false;
  std::string console;
  bool catching = false;
};
State state;

uint32_t currentTick() { return uint32_t(platform::scriptedNow() / platform::timerCyclesPerTick); }

bool openDisplay() { return state.displayAvailable; }
void closeDisplay() {}
uint64_t refreshCycles() { return refreshPeriod; }
void shutdown() {}

// Ticks are whole: with a limit of 100, cycles within tick 100 pass, and the first cycle of tick
// 101 ends the run.
void giveUpPastTheLimit(uint64_t cycles) {
  if (cycles / platform::timerCyclesPerTick <= state.tickLimit) return;
  platform::consoleWriteLine("headless: the game is still waiting after the last scripted tick");
  platform::exitProgram(3);
}

void pollEvents() {
  platform::scriptedPoll();
  giveUpPastTheLimit(platform::scriptedNow());
}

// A time already reached returns before the limit check, so only a wait that would really move the
// clock can end the run; the second parameter is unused.
void sleepUntil(uint64_t cycles, bool) {
  if (cycles <= platform::scriptedNow()) return;
  giveUpPastTheLimit(cycles);
  platform::scriptedWait(cycles);
}

// Only a test listens: a long run keeps nothing of its sound.
void speakerChanged(uint16_t hertz, uint64_t cycles) {
  if (state.logSpeaker) state.speaker.push_back({currentTick(), hertz, cycles});
}

const platform::Backend backend{"headless", openDisplay, closeDisplay,  platform::scriptedNow,
                                pollEvents, sleepUntil,  refreshCycles, speakerChanged,
                                shutdown};

void sinkConsole(const char* text) { state.console += text; }

[[noreturn]] void throwExit(int code) { throw ProgramExit{code}; }

}  // namespace

void start() {
  state = State{};
  platform::restartMachine(backend);
}

// The target counts from the current whole tick: at tick 10 and part of a tick, advancing 5 waits
// until the start of tick 15.
void advanceTicks(uint32_t ticks) {
  platform::scriptedWait((uint64_t(currentTick()) + ticks) * platform::timerCyclesPerTick);
  platform::pump();
}

void scheduleKey(uint32_t tick, uint8_t scanCode, bool greyKey, bool released) {
  platform::ScriptedEvent event;
  event.tick = tick;
  event.scanCode = scanCode;
  event.grey = greyKey;
  event.released = released;
  platform::scheduleEvent(event);
}

void scheduleMouse(uint32_t tick, int x, int y, uint16_t buttons) {
  platform::ScriptedEvent event;
  event.tick = tick;
  event.kind = platform::ScriptedKind::mouse;
  event.x = x;
  event.y = y;
  event.buttons = buttons;
  platform::scheduleEvent(event);
}

void scheduleCapture(uint32_t tick, const std::string& path) {
  platform::ScriptedEvent event;
  event.tick = tick;
  event.kind = platform::ScriptedKind::capture;
  event.path = path;
  platform::scheduleEvent(event);
}

void scheduleClose(uint32_t tick) {
  platform::ScriptedEvent event;
  event.tick = tick;
  event.kind = platform::ScriptedKind::close;
  platform::scheduleEvent(event);
}

void setTickLimit(uint32_t tick) { state.tickLimit = tick; }

void setDisplayAvailable(bool available) { state.displayAvailable = available; }

void logSpeaker(bool on) {
  state.logSpeaker = on;
  // Each switch, on or off, empties the log.
  state.speaker.clear();
}
const std::vector<SpeakerChange>& speakerLog() { return state.speaker; }

void captureConsole(bool on) {
  state.capture = on;
  platform::setConsoleSink(on ? sinkConsole : nullptr);
}

const std::string& consoleOutput() { return state.console; }

void catchExits(bool on) {
  state.catching = on;
  platform::setExitHook(on ? throwExit : nullptr);
}

}  // namespace headless
