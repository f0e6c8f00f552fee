// VELLMOR.SAV from the fuzzer: a new game on the real world and images, the
// input (cut or padded to a saved game's 8032 bytes) restored over it, then
// twenty frames of play as the game loop runs them, each drawn, with the
// status panel before and after. Every index a saved file can carry is here.
#include <cstddef>
#include <cstdint>

#include "fuzzSupport.h"
#include "platform/memory.h"
#include "render/frameBuffer.h"
#include "render/images.h"
#include "render/palettes.h"
#include "resources/archive.h"
#include "ui/fonts.h"
#include "view/playfield.h"
#include "view/statusPanel.h"
#include "world/placement.h"
#include "world/random.h"
#include "world/savedGame.h"
#include "world/worldScreens.h"
#include "world/worldState.h"
#include "world/worldStep.h"

namespace {

constexpr int framesPlayed = 20;

// The game's start-up, as far as play needs it: fonts, the default palette,
// the world map and the images, from the build's own data files.
void loadTheWorld() {
  fuzz::copyDataFile("VELLMOR.IDF");
  fuzz::copyDataFile("VELLMOR.IMG");
  fuzz::freshPlatform();
  initFrameBuffer();
  initFonts();
  openArchive(gameArchive, "VELLMOR.IDF");
  if (archiveStatus != 0) __builtin_trap();
  fontCount = 4;
  for (int16_t slot = 1; slot <= 4; ++slot) {
    fontSlots[slot] = static_cast<Font*>(platform::allocateBlock(fontFileSize));
    const char name[] = {'F', 'O', 'N', 'T', char('0' + slot), '.', 'F', 'N', 'T', 0};
    readMember(gameArchive, name, fontSlots[slot], fontFileSize);
  }
  readMember(gameArchive, "DEFAULT.PAL", defaultPalette.rgb, sizeof defaultPalette.rgb);
  worldMap = static_cast<WorldMap*>(platform::allocateBlock(65535));
  readMember(gameArchive, "MAP.MAP", worldMap, sizeof(WorldMap));
  closeArchive(gameArchive);
  if (fuzz::endsProgram(loadAllImages)) __builtin_trap();
  fillTileLift();
  worldScreens.redrawStatusPanel = redrawStatusPanel;
}

// One frame of the game loop, without the keyboard and the commands.
void playFrame() {
  stepWorld();
  drawFrame();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::enterWorkFolder("savedgame", argc, argv);
  loadTheWorld();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::freshPlatform();
  seedRandom(20260101);
  fillTileVariation();
  clearWorldState();
  newGame();
  const fuzz::Bytes saved = fuzz::exactly(data, size, savedGameSize);
  decodeSavedGame(saved.data());
  clearFrameBuffer();
  redrawStatusPanel();
  for (int frame = 0; frame < framesPlayed; ++frame) playFrame();
  redrawStatusPanel();
  return 0;
}
