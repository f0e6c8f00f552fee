// The saved game in the browser's own storage (IndexedDB): read back into the
// save folder before the game looks for it, written out at once after each
// save.
#include <emscripten.h>

#include "platform/web/webBackend.h"
#include "platform/web/webParts.h"

namespace web {

// Module.vellmorSavesKept counts the copies the browser has confirmed; the
// page hears of each change (it offers the saved game for download, and asks
// the browser to keep its storage at the first save).
void keepSaves() {
  EM_ASM({
    FS.syncfs(
        false, function(error) {
          if (error) console.error('vellmor: the browser did not keep the saved game', error);
          else Module.vellmorSavesKept = (Module.vellmorSavesKept || 0) + 1;
        });
    if (Module.vellmorSavesChanged) Module.vellmorSavesChanged();
  });
}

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
