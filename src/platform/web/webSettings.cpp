// The player's settings in the page: the speaker's loudness and softening,
// full screen (the page's own, which its Full screen button and the
// browser's way out of it change too), the picture's fit (the page's
// Picture choice) and the game controllers (read by the page,
// page-pads.js). The game's changes are applied at once; the page's own
// reach the game in their turn behind the input, and are kept as the
// player's (web/page-settings.js is the page's side). A scripted run never
// hears of them (webInput.cpp drops what is queued then), and leaves the
// page as the player set it.
#include <emscripten.h>

#include "platform/hostSettings.h"
#include "platform/web/webBackend.h"
#include "platform/web/webParts.h"

namespace web {
namespace {

using platform::HostSettings;
using platform::PictureFit;

// Full screen on or off; false when the browser refuses it at once (it
// allows it only just after a key or click of the player's). At the start
// it comes with the player's first key or click.
bool fullScreen(bool on, bool atStart) {
  return EM_ASM_INT({ return window.vellmorPageSettings ? vellmorPageSettings.fullScreen(!!$0, !!$1) : 0; }, on,
                    atStart);
}

// Full screen as it is, when it is not as asked: the setting shows the truth.
void fullScreenShown(bool on, bool atStart) {
  if (fullScreen(on, atStart)) return;
  HostSettings truth = platform::hostSettings();
  truth.fullscreen = !on;
  platform::hostChangedSettings(truth);
}

void showFit(PictureFit fit) {
  EM_ASM(
      {
        if (window.vellmorPageSettings) vellmorPageSettings.pictureFit($0 ? 'whole' : 'fill');
      },
      fit == PictureFit::wholeSteps);
}

void useControllers(bool on) {
  EM_ASM(
      {
        if (window.vellmorPageSettings) vellmorPageSettings.controllers(!!$0);
      },
      on);
}

// The game changed the settings: what changed reaches the page.
void apply(const HostSettings& before) {
  const HostSettings& now = platform::hostSettings();
  if (now.volume != before.volume || now.rawSpeaker != before.rawSpeaker) setSound(now.volume, now.rawSpeaker);
  if (now.fit != before.fit) showFit(now.fit);
  if (now.controllers != before.controllers) useControllers(now.controllers);
  if (now.fullscreen != before.fullscreen) fullScreenShown(now.fullscreen, false);
}

// The page's Picture choice: 0 fill, 1 whole steps, -1 none made.
int pagesFit() {
  return EM_ASM_INT({ return window.vellmorPageSettings ? vellmorPageSettings.chosenFit() : -1; });
}

// The page's own changes, in their turn.
void pageFullScreen(int on, int, int) {
  HostSettings next = platform::hostSettings();
  next.fullscreen = on != 0;
  platform::hostChangedSettings(next);
}

void pagePictureFit(int whole, int, int) {
  HostSettings next = platform::hostSettings();
  next.fit = whole ? PictureFit::wholeSteps : PictureFit::fill;
  platform::hostChangedSettings(next);
}

}  // namespace

void followSettings() {
  platform::setSettingsApplier(apply);
  // The Picture choice may have changed while no game ran: the page's is the
  // last the player made.
  const int fit = pagesFit();
  if (fit >= 0) pagePictureFit(fit, 0, 0);
  const HostSettings& now = platform::hostSettings();
  setSound(now.volume, now.rawSpeaker);
  showFit(now.fit);
  useControllers(now.controllers);
  fullScreenShown(now.fullscreen, true);
}

}  // namespace web

// The page went into full screen or left it (its button, the browser's
// Esc, a request the browser refused): 1 in full screen, 0 not.
VELLMOR_PAGE_EXPORT void vellmorPageFullScreen(int on) { web::queueCall(web::pageFullScreen, on, 0, 0); }

// The player chose the picture's fit under the game: 1 whole steps, 0 fill.
VELLMOR_PAGE_EXPORT void vellmorPagePictureFit(int whole) { web::queueCall(web::pagePictureFit, whole, 0, 0); }
