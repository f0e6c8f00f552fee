// The page's life around the game: a tab out of sight holds the game's
// clock, a page that loses the focus lets go of the keys the game holds, the
// page may stop the program where it stands (another tab took the game over,
// the player wants to watch a recording), and the page hears whether a game
// in play has anything unsaved (it asks before it is left), how a run ended
// and why one could not start.
#include <emscripten.h>
#include <malloc.h>

#include "platform/console.h"
#include "platform/gameProgress.h"
#include "platform/host.h"
#include "platform/recording.h"
#include "platform/speaker.h"
#include "platform/web/webBackend.h"
#include "platform/web/webParts.h"

namespace web {
namespace {

struct PageLife {
  double hiddenSince = -1;  // the page's time it went out of sight, while it is
  double hiddenFor = 0;     // milliseconds out of sight, all told
  bool stopAsked = false;
  bool running = false;        // a run is under way
  PageTask pending = nullptr;  // for the game's next wait
};
PageLife life;

void tellProgress(platform::GameProgress progress) { tellPage("vellmorProgress", int(progress)); }

}  // namespace

double pageNow() { return (life.hiddenSince >= 0 ? life.hiddenSince : emscripten_get_now()) - life.hiddenFor; }

bool pageHidden() { return life.hiddenSince >= 0; }

// The run ends as a run the player closed would, but at once: no end of a
// recording (it was cut short), no sound left on.
void stopIfAsked() {
  runPageTasks();
  if (!life.stopAsked) return;
  life.stopAsked = false;
  platform::speakerOff();
  platform::abandonRecording();
  platform::setEndOfRunHook(nullptr);
  platform::exitProgram(0);
}

void tellProgressToPage() { platform::listenToGameProgress(tellProgress); }

void startPage() {
  life.stopAsked = false;
  life.running = true;
}

void endPage() { life.running = false; }

void runForThePage(PageTask task) {
  if (life.running) life.pending = task;
  else task();
}

void runPageTasks() {
  const PageTask task = life.pending;
  life.pending = nullptr;
  if (task) task();
}

void recordingReady(const char* path) {
  EM_ASM(
      {
        if (Module.vellmorRecordingReady) Module.vellmorRecordingReady(UTF8ToString($0));
      },
      path);
}

void replayEnded(uint32_t tick, uint32_t checksum, bool asRecorded, uint32_t recordedTick) {
  EM_ASM(
      {
        if (Module.vellmorReplayEnded)
          Module.vellmorReplayEnded($0 >>> 0, ($1 >>> 0).toString(16).padStart(8, '0'), !!$2, $3 >>> 0);
      },
      tick, checksum, asRecorded, recordedTick);
}

void startFailed(const char* message) {
  platform::consoleWriteLine(message);
  EM_ASM(
      {
        if (Module.vellmorFailed) Module.vellmorFailed(UTF8ToString($0));
      },
      message);
}

void tellPage(const char* hook, int value) {
  EM_ASM(
      {
        const hook = Module[UTF8ToString($0)];
        if (hook) hook($1);
      },
      hook, value);
}

}  // namespace web

// The page went out of sight (1) or came back (0); out of sight, the keys
// are let go and the game's clock stands still.
VELLMOR_PAGE_EXPORT void vellmorPageHidden(int hidden) {
  using web::life;
  if (hidden && life.hiddenSince < 0) {
    web::letKeysGo();
    life.hiddenSince = emscripten_get_now();
  } else if (!hidden && life.hiddenSince >= 0) {
    life.hiddenFor += emscripten_get_now() - life.hiddenSince;
    life.hiddenSince = -1;
  }
}

// The page (or the game's canvas) lost the focus: the keys held are let go.
VELLMOR_PAGE_EXPORT void vellmorLetKeysGo() { web::letKeysGo(); }

VELLMOR_PAGE_EXPORT void vellmorStop() { web::life.stopAsked = true; }

// For the page's measurements: the heap's bytes in use.
VELLMOR_PAGE_EXPORT unsigned vellmorHeapInUse() { return unsigned(mallinfo().uordblks); }
