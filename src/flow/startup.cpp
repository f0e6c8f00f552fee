#include "flow/startup.h"

#include "flow/fatalError.h"
#include "flow/heroScreens.h"
#include "flow/mainMenu.h"
#include "input/keyboardHandler.h"
#include "input/mouse.h"
#include "input/sound.h"
#include "platform/console.h"
#include "platform/memory.h"
#include "platform/speaker.h"
#include "render/bgi.h"
#include "render/frameBuffer.h"
#include "render/graphicsSetup.h"
#include "render/images.h"
#include "render/palettes.h"
#include "render/statusPanel.h"
#include "resources/archive.h"
#include "resources/fileHelpers.h"
#include "resources/formatting.h"
#include "ui/fonts.h"
#include "ui/scroller.h"
#include "world/random.h"
#include "world/worldScreens.h"
#include "world/worldState.h"

namespace {

const char* const archiveName = "VELLMOR.IDF";

// Every member the game reads from the archive, looked for before anything
// is read, so an incomplete archive stops the game with the member's name
// instead of leaving it to run without its fonts, colours or world.
const char* const requiredMembers[] = {"FONT1.FNT", "FONT2.FNT", "FONT3.FNT", "FONT4.FNT", "NORMAL.PAL",
                                       "DEFAULT.PAL", "MAP.MAP", "TARVO.PAL", "TARVO.IMG", "CREDITS.SCR"};

void checkMembers() {
  for (const char* name : requiredMembers) {
    uint8_t nothing = 0;
    readMember(gameArchive, name, &nothing, 0);
    if (archiveStatus != 0)
      fatalError(Text("Error reading \"") + name + "\" from \"" + archiveName + "\"!");
  }
}

void fillFontSlots() {
  fontCount = 4;
  for (int16_t slot = 1; slot <= 4; ++slot) {
    fontSlots[slot] = static_cast<Font*>(platform::allocateBlock(fontFileSize));
    if (!fontSlots[slot]) fatalError("Insufficient memory for the fonts.");
    readMember(gameArchive, Text("FONT") + intToText(slot) + ".FNT", fontSlots[slot], fontFileSize);
  }
}

void loadWorldMap() {
  releaseScroller();
  worldMap = static_cast<WorldMap*>(platform::allocateBlock(65535));
  if (!worldMap) fatalError("Insufficient memory for the world map.");
  readMember(gameArchive, "MAP.MAP", worldMap, sizeof(WorldMap));
}

}  // namespace

void startModules() {
  initFrameBuffer();
  initFileHelpers();
  initGraphicsSetup();
  initFonts();
  pointerHidden = false;
  initArchive();
  reserveScroller();
}

void startUp(uint32_t seed) {
  seedRandom(seed);
  soundEnabled = 1;
  currentEffect = effectStep = 0;
  keyboardInstalled = timerInstalled = 0;
  fillTileVariation();
  fillTileLift();
  platform::consoleWriteLine("");
  platform::consoleWriteLine(titleBanner);
  platform::consoleWriteLine("");
  platform::consoleWrite("Loading...");
  openArchive(gameArchive, archiveName);
  if (archiveStatus != 0) fatalError(Text("Error opening file \"") + archiveName + "\"!");
  checkMembers();
  fillFontSlots();
  setUpGraphics();
  drawText(0, 190, "Loading...", 10, 1);
  readMember(gameArchive, "NORMAL.PAL", normalPalette.rgb, sizeof normalPalette.rgb);
  readMember(gameArchive, "DEFAULT.PAL", defaultPalette.rgb, sizeof defaultPalette.rgb);
  loadWorldMap();
  loadLogo();
  showLogo();
  closeArchive(gameArchive);
  ClearDevice();
  drawText(0, 190, "Loading...", 10, 1);
  workingPalette = defaultPalette;
  setPalette(workingPalette);
  loadAllImages();
  initMouse();
  hidePointer();
  ClearDevice();
  drawText(0, 190, "Initialization complete.", 10, 1);
  clearFrameBuffer();
  worldScreens.redrawStatusPanel = redrawStatusPanel;
  connectHeroScreens();
}

void shutDown() {
  removeKeyboard();
  removeSoundTimer();
  platform::speakerOff();
  flushKeys();
  ClearDevice();
  workingPalette = normalPalette;
  setPalette(workingPalette);
  platform::freeBlock(worldMap);
  worldMap = nullptr;
  allocateScroller();
  openArchive(gameArchive, archiveName);
  if (archiveStatus == 0 && scrollerBuffer) {  // an archive gone since start-up: no credits
    readMember(gameArchive, "CREDITS.SCR", scrollerBuffer, 65535);
    closeArchive(gameArchive);
  }
  fillRect(0, 0, 319, 199, 0);
  runScroller(0, int16_t(scrollerEndPosition()), 1, nullptr, false);
  CloseGraph();
  platform::consoleWriteLine(titleBanner);
  platform::consoleWriteLine("");
  flushKeys();
  platform::exitProgram(0);
}

void runVellmor(uint32_t seed) {
  startModules();
  startUp(seed);
  mainMenu();
  shutDown();
}
