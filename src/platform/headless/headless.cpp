#include "platform/headless/headless.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/memory.h"
#include "platform/mouse.h"
#include "platform/png.h"
#include "platform/speaker.h"

namespace headless {

namespace {

// VGA's 320 x 200 mode refreshes 70 times a second.
constexpr uint64_t refreshPeriod = platform::timerCyclesPerSecond / 70;
// Work takes time too: every poll of the platform moves the clock on by 16
// timer cycles (about 13 microseconds, a BIOS call's worth), so a loop that
// never waits still sees time pass.
constexpr uint64_t pollCycles = 16;

enum class Kind { key, mouse, capture, close };

struct Event {
  uint32_t tick;
  Kind kind;
  uint8_t scanCode;
  bool grey, released;
  int x, y;
  uint16_t buttons;
  std::string path;
};

struct State {
  uint64_t clock = 0;
  bool displayAvailable = true;
  std::vector<Event> events;  // kept in tick order, stable
  size_t nextEvent = 0;
  uint32_t tickLimit = UINT32_MAX;
  uint32_t lastTick = 0;
  std::vector<SpeakerChange> speaker;
  bool capture = false;
  std::string console;
  bool catching = false;
};
State state;

uint32_t currentTick() { return uint32_t(state.clock / platform::timerCyclesPerTick); }

bool openDisplay() { return state.displayAvailable; }
void closeDisplay() {}
uint64_t clockNow() { return state.clock; }
uint64_t refreshCycles() { return refreshPeriod; }
void shutdown() {}

void giveUpPastTheLimit(uint64_t cycles) {
  if (cycles / platform::timerCyclesPerTick <= state.tickLimit) return;
  platform::consoleWriteLine("headless: the game is still waiting after the last scripted tick");
  platform::exitProgram(3);
}

void pollEvents() {
  state.clock += pollCycles;
  giveUpPastTheLimit(state.clock);
  const uint32_t tick = currentTick();
  while (state.nextEvent < state.events.size() && state.events[state.nextEvent].tick <= tick) {
    const Event event = state.events[state.nextEvent++];
    switch (event.kind) {
      case Kind::key: platform::feedKeyEvent(event.scanCode, event.grey, event.released); break;
      case Kind::mouse: platform::feedMouse(event.x, event.y, event.buttons); break;
      case Kind::close: platform::requestClose(); break;
      case Kind::capture:
        if (!captureScreen(event.path.c_str()))
          platform::consoleWriteLine(("headless: could not write " + event.path).c_str());
        break;
    }
  }
}

void sleepUntil(uint64_t cycles, bool) {
  if (cycles <= state.clock) return;
  giveUpPastTheLimit(cycles);
  state.clock = cycles;
}

void speakerChanged(uint16_t hertz) { state.speaker.push_back({currentTick(), hertz}); }

const platform::Backend backend{"headless", openDisplay,   closeDisplay,   clockNow, pollEvents,
                                sleepUntil, refreshCycles, speakerChanged, shutdown};

void sinkConsole(const char* text) { state.console += text; }

[[noreturn]] void throwExit(int code) { throw ProgramExit{code}; }

void schedule(Event event) {
  auto at = std::upper_bound(state.events.begin() + long(state.nextEvent), state.events.end(), event.tick,
                             [](uint32_t tick, const Event& e) { return tick < e.tick; });
  state.lastTick = std::max(state.lastTick, event.tick);
  state.events.insert(at, std::move(event));
}

}  // namespace

void start() {
  platform::closeDisplay();
  platform::speakerOff();
  state = State{};
  platform::useBackend(backend);
  platform::resetClock();
  platform::resetKeyboard();
  platform::takeCloseRequest();
  platform::closeAllFiles();
  platform::resetMouse();
  platform::feedMouse(160, 100, 0);
  platform::resetMemory(platform::defaultMemoryBudget);
  platform::setConsoleSink(nullptr);
  platform::setExitHook(nullptr);
  uint8_t black[768] = {};
  platform::writePalette(black);
  std::memset(platform::screenSurface(), 0, platform::screenBytes);
}

void advanceTicks(uint32_t ticks) {
  state.clock = (uint64_t(currentTick()) + ticks) * platform::timerCyclesPerTick;
  platform::pump();
}

void scheduleKey(uint32_t tick, uint8_t scanCode, bool greyKey, bool released) {
  schedule(Event{tick, Kind::key, scanCode, greyKey, released, 0, 0, 0, {}});
}

void scheduleMouse(uint32_t tick, int x, int y, uint16_t buttons) {
  schedule(Event{tick, Kind::mouse, 0, false, false, x, y, buttons, {}});
}

void scheduleCapture(uint32_t tick, const std::string& path) {
  schedule(Event{tick, Kind::capture, 0, false, false, 0, 0, 0, path});
}

void scheduleClose(uint32_t tick) { schedule(Event{tick, Kind::close, 0, false, false, 0, 0, 0, {}}); }

uint32_t lastScriptedTick() { return state.lastTick; }

void setTickLimit(uint32_t tick) { state.tickLimit = tick; }

void setDisplayAvailable(bool available) { state.displayAvailable = available; }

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

bool captureScreen(const char* path) {
  static uint8_t picture[platform::screenBytes];
  std::memcpy(picture, platform::screenSurface(), sizeof picture);
  platform::drawPointerOver(picture);
  return platform::writeIndexedPng(path, picture, platform::screenWidth, platform::screenHeight,
                                   platform::displayPalette());
}

}  // namespace headless
