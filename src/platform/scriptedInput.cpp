#include "platform/scriptedInput.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/console.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/png.h"

namespace platform {

namespace {

struct Schedule {
  std::vector<ScriptedEvent> events;
  size_t next = 0;
  uint32_t lastTick = 0;
};
Schedule schedule;

void deliver(const ScriptedEvent& event) {
  switch (event.kind) {
    case ScriptedKind::key: feedKeyEvent(event.scanCode, event.grey, event.released); break;
    case ScriptedKind::mouse: feedMouse(event.x, event.y, event.buttons); break;
    case ScriptedKind::close: requestClose(); break;
    case ScriptedKind::capture:
      if (!captureScreen(event.path.c_str())) consoleWriteLine(("could not write " + event.path).c_str());
      break;
  }
}

}  // namespace

void scheduleEvent(ScriptedEvent event) {
  auto at = std::upper_bound(schedule.events.begin() + long(schedule.next), schedule.events.end(), event.tick,
                             [](uint32_t tick, const ScriptedEvent& e) { return tick < e.tick; });
  schedule.lastTick = std::max(schedule.lastTick, event.tick);
  schedule.events.insert(at, std::move(event));
}

void clearScriptedEvents() { schedule = Schedule{}; }

uint32_t lastScriptedTick() { return schedule.lastTick; }

void deliverScriptedEvents(uint32_t tick) {
  while (schedule.next < schedule.events.size() && schedule.events[schedule.next].tick <= tick) {
    const ScriptedEvent event = schedule.events[schedule.next++];
    deliver(event);
  }
}

bool captureScreen(const char* path) {
  static uint8_t picture[screenBytes];
  std::memcpy(picture, screenSurface(), sizeof picture);
  drawPointerOver(picture);
  return writeIndexedPng(path, picture, screenWidth, screenHeight, displayPalette());
}

}  // namespace platform
