// Input events due at clock ticks, from a script or a recording: each reaches
// the game at the first poll of the platform at or after its tick, whichever
// backend runs. A screenshot is an event too.
#pragma once
#include <cstdint>
#include <string>

#include "platform/scriptedClock.h"

namespace platform {

enum class ScriptedKind : uint8_t { key, mouse, capture, close };

struct ScriptedEvent {
  uint32_t tick = 0;
  ScriptedKind kind = ScriptedKind::key;
  uint8_t scanCode = 0;
  bool grey = false, released = false;
  int x = 0, y = 0;  // mouse: picture pixels
  uint16_t buttons = 0;
  std::string path;  // capture: the PNG file
};

// Events of one tick reach the game in the order they were scheduled.
void scheduleEvent(ScriptedEvent event);
// In tick order, as a recording's late lines come.
void scheduleLateJump(LateJump jump);
// Nothing scheduled, no feed, no failed capture.
void clearScriptedEvents();
// The last tick anything was scheduled for (a feed says it beforehand).
uint32_t lastScriptedTick();
void noteScriptedTick(uint32_t tick);

// A script read as the clock needs it: called before events are handed over,
// it schedules every line up to `tick`. nullptr: everything is scheduled.
using ScriptFeed = void (*)(uint32_t tick);
void setScriptFeed(ScriptFeed feed);

// Hands every event due by `tick` to the keyboard, mouse or window.
void deliverScriptedEvents(uint32_t tick);
// The late jump due at poll `poll` of `tick` (or one passed by), if any.
bool takeLateJump(uint32_t tick, uint32_t poll, LateJump& jump);
// Events waiting to be delivered (a streamed script keeps few).
size_t scriptedEventsHeld();

// False once a scripted screenshot could not be written (the console said
// which and why).
bool scriptedCapturesWritten();

// The screen as presented (with the mouse pointer) through the display's
// palette, as an indexed PNG file.
bool captureScreen(const char* path);

}  // namespace platform
