// Keys and the mouse from the page: its event handlers queue them, and the
// game's polls hand them to the game's keyboard and mouse in order. A key
// goes to the game only while the game has the focus (its canvas, or the
// stage around it), and never Tab (the way to the page's controls) or a Ctrl
// or Meta combination (the browser's own: save the page, find, the address
// bar...); the game has no use for either. A key the game holds is let go
// wherever its release happens, and when the page loses the focus.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cctype>
#include <deque>

#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/pcKeys.h"
#include "platform/present.h"
#include "platform/scanCodes.h"
#include "platform/web/webParts.h"

namespace web {
namespace {

struct InputEvent {
  bool key;
  uint8_t scanCode;
  bool grey, released;
  char letter;
  int x, y;
  int buttons;
  QueuedCall call;  // when not null, the event is this call
};
std::deque<InputEvent> arrived;
bool held[128][2];  // the keys pressed for the game and not let go, by scan code and greyness

bool gameHasFocus() {
  return EM_ASM_INT(
      {
        const canvas = document.querySelector(UTF8ToString($0));
        const active = document.activeElement;
        return canvas && active && (active == canvas || active == canvas.parentElement) ? 1 : 0;
      },
      canvasTarget);
}

bool pressForTheGame(const EmscriptenKeyboardEvent& event, const platform::PcKey& key) {
  return !event.ctrlKey && !event.metaKey && !(key.scanCode == platform::scanTab && !key.grey) && gameHasFocus();
}

// The key's label in the player's layout, unshifted, as the game wants it:
// a letter in lower case, or (without Shift, which changes the character)
// a digit or punctuation; 0 for anything else.
char labelOf(const EmscriptenKeyboardEvent& event) {
  const unsigned char typed = static_cast<unsigned char>(event.key[0]);
  if (event.key[1] != 0 || typed <= ' ' || typed >= 127) return 0;
  if (std::isalpha(typed)) return char(std::tolower(typed));
  return event.shiftKey ? 0 : char(typed);
}

EM_BOOL keyChanged(int type, const EmscriptenKeyboardEvent* event, void*) {
  const platform::PcKey key = platform::pcKeyForCode(event->code);
  // F12 stays the browser's (its developer tools); so do keys the PC had not.
  if (key.scanCode == 0 || (key.scanCode == 88 && !key.grey)) return EM_FALSE;
  const bool released = type == EMSCRIPTEN_EVENT_KEYUP;
  if (released ? !held[key.scanCode & 0x7F][key.grey] : !pressForTheGame(*event, key)) return EM_FALSE;
  queueKey(key.scanCode, key.grey, released, labelOf(*event));
  return EM_TRUE;  // the page neither scrolls nor goes back
}

EM_BOOL mouseChanged(int, const EmscriptenMouseEvent* event, void*) {
  double width = 0, height = 0;
  emscripten_get_element_css_size(canvasTarget, &width, &height);
  if (width < 1 || height < 1) return EM_FALSE;
  // The canvas shows the whole 4:3 picture: it is the view.
  const platform::ViewRect view{0, 0, int(width), int(height)};
  int x = 0, y = 0;
  platform::pictureAt(view, int(event->targetX), int(event->targetY), x, y);
  arrived.push_back(InputEvent{false, 0, false, false, 0, x, y, event->buttons & 7, nullptr});
  return EM_TRUE;
}

}  // namespace

void listenForInput() {
  static bool listening = false;  // a second start keeps the page's listeners
  if (listening) return;
  listening = true;
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, keyChanged);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, keyChanged);
  emscripten_set_mousemove_callback(canvasTarget, nullptr, EM_TRUE, mouseChanged);
  emscripten_set_mousedown_callback(canvasTarget, nullptr, EM_TRUE, mouseChanged);
  emscripten_set_mouseup_callback(canvasTarget, nullptr, EM_TRUE, mouseChanged);
}

void forgetInput() {
  arrived.clear();
  for (auto& key : held) key[0] = key[1] = false;
}

void queueKey(uint8_t scanCode, bool grey, bool released, char letter) {
  held[scanCode & 0x7F][grey] = !released;
  arrived.push_back(InputEvent{true, scanCode, grey, released, letter, 0, 0, 0, nullptr});
}

void queueCall(QueuedCall call, int a, int b, int c) {
  arrived.push_back(InputEvent{false, 0, false, false, 0, a, b, c, call});
}

void letKeysGo() {
  for (uint8_t scan = 0; scan < 128; ++scan)
    for (const bool grey : {false, true})
      if (held[scan][grey]) queueKey(scan, grey, true);
}

bool inputArrived() { return !arrived.empty(); }

void deliverArrived() {
  while (!arrived.empty()) {
    const InputEvent event = arrived.front();
    arrived.pop_front();
    if (scriptedRun()) continue;  // the script is the only player
    if (event.call) event.call(event.x, event.y, event.buttons);
    else if (event.key) platform::feedKeyEvent(event.scanCode, event.grey, event.released, event.letter);
    else platform::feedMouse(event.x, event.y, uint16_t(event.buttons));
  }
}

}  // namespace web
