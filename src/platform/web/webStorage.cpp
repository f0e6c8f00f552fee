// The saved game and the settings in the browser's own storage (IndexedDB):
// read back into the save folder before the game looks for them, written
// out at once after each save or change.
#include <emscripten.h>

#include "platform/web/webBackend.h"
#include "platform/web/webParts.h"

namespace web {

namespace {

// The save folder copied to the browser's storage, one copy after another
// (two at once would each do the work twice); `counter` (a property of
// Module) counts the copies the browser has confirmed, `what` says what
// was not kept.
void copyToBrowser(const char* counter, const char* what) {
  EM_ASM(
      {
        const counter = UTF8ToString($0);
        const what = UTF8ToString($1);
        Module.vellmorCopies = (Module.vellmorCopies || Promise.resolve()).then(function() {
          return new Promise(function(done) {
            FS.syncfs(
                false, function(error) {
                  if (error) console.error('vellmor: the browser did not keep ' + what, error);
                  else Module[counter] = (Module[counter] || 0) + 1;
                  done();
                });
          });
        });
      },
      counter, what);
}

}  // namespace

// The page hears of each change of the saved game (it offers it for
// download, and asks the browser to keep its storage at the first save).
void keepSaves() {
  copyToBrowser("vellmorSavesKept", "the saved game");
  EM_ASM({
    if (Module.vellmorSavesChanged) Module.vellmorSavesChanged();
  });
}

// The settings file (in the save folder too): kept, and the page is not
// told of a saved game.
void keepSettings() { copyToBrowser("vellmorSettingsKept", "the settings"); }

void loadKeptSaves() {
  EM_ASM(
      {
        const folder = UTF8ToString($0);
        try {
          FS.mkdir(folder);
        } catch (e) {}
        // A second start (the page's Play again) finds it mounted, and reads
        // the browser's copies again (another tab may have saved).
        if (!FS.isMountpoint(FS.lookupPath(folder, {follow_mount : false}).node)) FS.mount(IDBFS, {}, folder);
        Module.vellmorSavesLoaded = 0;
        FS.syncfs(
            true, function(error) {
              if (error) console.error("vellmor: the saved games kept by the browser could not be read", error);
              Module.vellmorSavesLoaded = 1;
            });
      },
      saveFolder);
  while (!EM_ASM_INT({ return Module.vellmorSavesLoaded; })) emscripten_sleep(10);
}

}  // namespace web
