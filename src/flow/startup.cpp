#include "flow/startup.h"

#include <vector>

#include "flow/heroScreens.h"
#include "flow/keyboardHandler.h"
#include "flow/mainMenu.h"
#include "input/mouse.h"
#include "input/sound.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/hostSettings.h"
#include "platform/memory.h"
#include "platform/speaker.h"
#include "render/bgi.h"
#include "render/frameBuffer.h"
#include "render/graphicsSetup.h"
#include "render/icon.h"
#include "render/images.h"
#include "render/palettes.h"
#include "resources/archive.h"
#include "resources/fatalError.h"
#include "resources/fileHelpers.h"
#include "resources/formatting.h"
#include "ui/fonts.h"
#include "ui/scroller.h"
#include "view/statusPanel.h"
#include "world/random.h"
#include "world/worldScreens.h"
#include "world/worldSounds.h"
#include "world/worldState.h"

const char* const archiveName = "VELLMOR.IDF";
const char* const dataFileNames[3] = {archiveName, "VELLMOR.IMG", "VELLMOR.TXT"};
std::string dataSearchNote;

namespace {

constexpr int windowIconSize = 64;  // what window managers show in a switcher

// The message names the folders looked in when the host searched some.
[[noreturn]] void failToOpenArchive() {
  const std::string message = std::string("Error opening file \"") + archiveName + "\"!";
  fatalError((dataSearchNote.empty() ? message : message + " (" + dataSearchNote + ")").c_str());
}

// Every member the game reads from the archive, with the bytes it must hold,
// looked for before anything is read: an incomplete or damaged archive stops
// the game with the member's name instead of leaving it to run without its
// fonts, colours or world. The credits may be short: the scroller shows
// what there is.
struct RequiredMember {
  const char* name;
  uint16_t bytes;
};
constexpr RequiredMember requiredMembers[] = {{"FONT1.FNT", fontFileSize},   {"FONT2.FNT", fontFileSize},
                                              {"FONT3.FNT", fontFileSize},   {"FONT4.FNT", fontFileSize},
                                              {"NORMAL.PAL", 768},           {"DEFAULT.PAL", 768},
                                              {"MAP.MAP", sizeof(WorldMap)}, {"TARVO.PAL", 768},
                                              {"TARVO.IMG", 64000},          {"CREDITS.SCR", 0}};

[[noreturn]] void memberUnreadable(const Text& name) {
  fatalError(Text("Error reading \"") + name + "\" from \"" + archiveName + "\"!");
}

void checkMembers() {
  for (const RequiredMember& member : requiredMembers)
    if (memberSize(gameArchive, member.name) < member.bytes || archiveStatus != 0) memberUnreadable(member.name);
}

// A read of a member checked above that still comes up short (the file
// changed under the game) stops it all the same.
void readWholeMember(const Text& name, void* buffer, uint16_t bytes) {
  if (readMember(gameArchive, name, buffer, bytes) != bytes || archiveStatus != 0) memberUnreadable(name);
}

void fillFontSlots() {
  fontCount = 4;
  for (int16_t slot = 1; slot <= 4; ++slot) {
    fontSlots[slot] = static_cast<Font*>(platform::allocateBlock(fontFileSize));
    if (!fontSlots[slot]) fatalError("Insufficient memory for the fonts.");
    readWholeMember(Text("FONT") + intToText(slot) + ".FNT", fontSlots[slot], fontFileSize);
  }
}

void loadWorldMap() {
  releaseScroller();
  worldMap = static_cast<WorldMap*>(platform::allocateBlock(65535));
  if (!worldMap) fatalError("Insufficient memory for the world map.");
  readWholeMember("MAP.MAP", worldMap, sizeof(WorldMap));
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
  soundEnabled = platform::hostSettings().soundOn;  // as the player left it (on at first)
  currentEffect = effectStep = 0;
  keyboardInstalled = timerInstalled = 0;
  fillTileVariation();
  fillTileLift();
  platform::consoleWriteLine("");
  platform::consoleWriteLine(titleBanner);
  platform::consoleWriteLine("");
  platform::consoleWrite("Loading...");
  openArchive(gameArchive, archiveName);
  if (archiveStatus != 0) failToOpenArchive();
  checkMembers();
  fillFontSlots();
  setUpGraphics();
  drawText(0, 190, "Loading...", 10, 1);
  readWholeMember("NORMAL.PAL", normalPalette.rgb, sizeof normalPalette.rgb);
  readWholeMember("DEFAULT.PAL", defaultPalette.rgb, sizeof defaultPalette.rgb);
  loadWorldMap();
  loadLogo();
  showLogo();
  closeArchive(gameArchive);
  ClearDevice();
  drawText(0, 190, "Loading...", 10, 1);
  workingPalette = defaultPalette;
  setPalette(workingPalette);
  loadAllImages();
  const std::vector<uint8_t> icon = dragonIcon(windowIconSize);
  platform::setWindowIcon(icon.data(), icon.empty() ? 0 : windowIconSize);
  drawText(0, 190, "Loading...", 10, 1);
  initMouse();
  hidePointer();
  ClearDevice();
  drawText(0, 190, "Initialization complete.", 10, 1);
  platform::consoleFreshLine();  // "Loading..." is done: what the console says next starts a line of its own
  clearFrameBuffer();
  worldScreens.redrawStatusPanel = redrawStatusPanel;
  worldSounds.startSound = [](SoundEffect effect) { startSound(effect); };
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
