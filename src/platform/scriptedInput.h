// Input events due at clock ticks, from a script or a recording: each reaches
// the game at the first poll of the platform at or after its tick, whichever
// backend runs. A screenshot is an event too.
#pragma once
#include <cstdint>
#include <string>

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

// Kept in tick order; events of one tick in the order they were given.
void scheduleEvent(ScriptedEvent event);
void clearScriptedEvents();
uint32_t lastScriptedTick();
// Hands every event due by `tick` to the keyboard, mouse or window.
void deliverScriptedEvents(uint32_t tick);

// The screen as presented (with the mouse pointer) through the display's
// palette, as an indexed PNG file.
bool captureScreen(const char* path);

}  // namespace platform
