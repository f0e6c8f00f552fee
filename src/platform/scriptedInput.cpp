/*
 * Holds scripted input until the clock's tick reaches it. scheduleEvent pushes events into a heap
 * ordered by tick, then by scheduling order, and scheduleLateJump queues a recording's late jumps.
 * Each poll calls takeLateJump and deliverScriptedEvents, and both first let the optional feed
 * schedule script lines up to that tick. Delivery routes each event to the keyboard, the mouse, a
 * close request or a screen capture. All state sits in one Schedule, which clearScriptedEvents
 * replaces whole.
 */
#include "platform/scriptedInput.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <queue>
#include <vector>

#include "platform/console.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/png.h"

namespace platform {

namespace {

// Events wait in a heap by tick, then by the order they were scheduled in.
struct Waiting {
  ScriptedEvent event;
  uint64_t order;
};
struct LaterFirst {
  bool operator()(const Waiting& a, const Waiting& b) const {
    // True when a is due after b, so the queue's top is the earliest; at equal ticks, orders 3 and
    // 7 come out 3 first.
    return a.event.tick != b.event.tick ? a.event.tick > b.event.tick : a.order > b.order;
  }
};

struct Schedule {
  std::priority_queue<Waiting, std::vector<Waiting>, LaterFirst> events;
  std::deque<LateJump> lateJumps;
  // Next order number; it only grows until the schedule is cleared.
  uint64_t scheduled = 0;
  uint32_t lastTick = 0;
  ScriptFeed feed = nullptr;
  // Starts true and only a failed capture sets it false.
  bool capturesWritten = true;
};
Schedule schedule;

void capture(const std::string& path) {
  // Cleared so the message shows the write's own error, or a plain reason when errno stays zero.
  errno = 0;
  if (captureScreen(path.c_str())) return;
  const std::string reason = errno != 0 ? std::strerror(errno) : "the picture could not be written";
  consoleWriteLine(("could not write " + path + ": " + reason).c_str());
  schedule.capturesWritten = false;
}

void deliver(const ScriptedEvent& event) {
  switch (event.kind) {
    case ScriptedKind::key: feedGameKey(event.scanCode, event.grey, event.released); break;
    case ScriptedKind::mouse: feedMouse(event.x, event.y, event.buttons); break;
    case ScriptedKind::close: requestClose(); break;
    case ScriptedKind::capture: capture(event.path); break;
  }
}

void feedUpTo(uint32_t tick) {
  if (schedule.feed) schedule.feed(tick);
}

}  // namespace

void scheduleEvent(ScriptedEvent event) {
  noteScriptedTick(event.tick);
  schedule.events.push(Waiting{std::move(event), schedule.scheduled++});
}

void scheduleLateJump(LateJump jump) {
  noteScriptedTick(jump.toTick);
  schedule.lateJumps.push_back(jump);
}

void clearScriptedEvents() { schedule = Schedule{}; }

uint32_t lastScriptedTick() { return schedule.lastTick; }
void noteScriptedTick(uint32_t tick) { schedule.lastTick = std::max(schedule.lastTick, tick); }

void setScriptFeed(ScriptFeed feed) { schedule.feed = feed; }

void deliverScriptedEvents(uint32_t tick) {
  feedUpTo(tick);
  while (!schedule.events.empty() && schedule.events.top().event.tick <= tick) {
    // Copied out before the pop destroys the top entry.
    const ScriptedEvent event = schedule.events.top().event;
    schedule.events.pop();
    deliver(event);
  }
}

bool takeLateJump(uint32_t tick, uint32_t poll, LateJump& jump) {
  feedUpTo(tick);
  if (schedule.lateJumps.empty()) return false;
  const LateJump& next = schedule.lateJumps.front();
  // Due when its tick is earlier, or it is the same tick at an equal or earlier poll: a jump at
  // tick 10 poll 2 is taken from tick 10 poll 2 on.
  if (next.tick > tick || (next.tick == tick && next.poll > poll)) return false;
  jump = next;
  schedule.lateJumps.pop_front();
  return true;
}

// Counts both events and late jumps still waiting.
size_t scriptedEventsHeld() { return schedule.events.size() + schedule.lateJumps.size(); }

bool scriptedCapturesWritten() { return schedule.capturesWritten; }

bool captureScreen(const char* path) {
  static uint8_t picture[screenBytes];
  std::memcpy(picture, screenSurface(), sizeof picture);
  drawPointerOver(picture);
  return writeIndexedPng(path, picture, screenWidth, screenHeight, displayPalette());
}

}  // namespace platform
