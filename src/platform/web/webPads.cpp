// The page's own controls as the game's input: game controllers (read by the
// page through the browser's Gamepad API) and the on-screen pad steer the
// hero exactly as a controller does on the desktop (platform/gamepad.h); the
// on-screen buttons, taps and swipes are keys; a finger in the menu and the
// dialogs is the mouse.
//
// Every change is queued behind the page's keys and mouse (webInput.cpp) and
// carried out when the game next looks at its input, never at once: a key
// typed just before a controller's button reaches the game first, as it
// happened, and a button means what it means when the game takes it (A is
// Space during play and Enter in a dialog, as on the desktop).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "platform/gamepad.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/present.h"
#include "platform/web/webParts.h"

namespace web {
namespace {

constexpr int padButtons = 8;  // platform::PadButton, a to right

void pressPadButton(int button, int pressed, int) { platform::padButton(platform::PadButton(button), pressed != 0); }
void moveStick(int x, int y, int) { platform::padStick(x, y); }
void releasePad(int, int, int) { platform::padReleaseAll(); }
void fingerAsMouse(int x, int y, int held) { platform::feedMouse(x, y, held ? 1 : 0); }

}  // namespace

void startPads() { platform::resetPad(); }

}  // namespace web

// A controller's button (0 A, 1 B, 2 Back, 3 Start, 4 to 7 the d-pad's up,
// down, left, right), pressed or let go.
extern "C" EMSCRIPTEN_KEEPALIVE void vellmorPadButton(int button, int pressed) {
  if (button < 0 || button >= web::padButtons) return;
  web::queueCall(web::pressPadButton, button, pressed, 0);
}

// The left stick (or the on-screen pad), each axis -32768..32767, left and up
// negative.
extern "C" EMSCRIPTEN_KEEPALIVE void vellmorPadStick(int x, int y) {
  web::queueCall(web::moveStick, std::clamp(x, -32768, 32767), std::clamp(y, -32768, 32767), 0);
}

// A controller gone: whatever it held is let go.
extern "C" EMSCRIPTEN_KEEPALIVE void vellmorPadReleaseAll() { web::queueCall(web::releasePad, 0, 0, 0); }

// A key of the page's own (an on-screen button, a tap, a swipe): its scan
// code, whether it is a grey key, and the letter it types (0 for none).
extern "C" EMSCRIPTEN_KEEPALIVE void vellmorPageKey(int scanCode, int grey, int released, int letter) {
  if (scanCode < 1 || scanCode > 127 || letter < 0 || letter > 127) return;
  web::queueKey(uint8_t(scanCode), grey != 0, released != 0, char(letter));
}

// A finger on the canvas, at (x, y) CSS pixels from its corner, as the mouse
// with its left button held or not.
extern "C" EMSCRIPTEN_KEEPALIVE void vellmorFingerAt(double x, double y, int held) {
  double width = 0, height = 0;
  emscripten_get_element_css_size(web::canvasTarget, &width, &height);
  if (width < 1 || height < 1) return;
  const platform::ViewRect view{0, 0, int(width), int(height)};  // the canvas is the picture
  int pictureX = 0, pictureY = 0;
  platform::pictureAt(view, int(x), int(y), pictureX, pictureY);
  web::queueCall(web::fingerAsMouse, pictureX, pictureY, held);
}

// What a finger on the picture means now: 0 during play (the game's own
// keyboard handler is in: the picture is only to look at), 1 in the menu and
// the dialogs (the pointer is shown: a tap is a click), 2 where the game
// waits for any key on its queue (the logo, a pause, the instructions, the
// credits: a tap is a key).
extern "C" EMSCRIPTEN_KEEPALIVE int vellmorInputWanted() {
  if (platform::keyboardHandler() != nullptr) return 0;
  return platform::mousePointerVisible() ? 1 : 2;
}
