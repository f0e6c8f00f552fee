// The fast drawing against the plain one over a whole game: the winning
// recording replayed on the game's own data, and after every frame of play
// the world drawn both ways, from the same state. The fast way draws a tile
// again only where something it covers was drawn; the picture and the state
// the drawing leaves must be the plain way's, pixel for pixel.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "flow/gameLoop.h"
#include "flow/startup.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/scriptedInput.h"
#include "render/frameBuffer.h"
#include "resources/fatalError.h"
#include "support/freshProcess.h"
#include "support/headlessTest.h"
#include "view/playfield.h"
#include "world/random.h"
#include "world/savedGame.h"
#include "world/worldState.h"

namespace {

struct Comparison {
  int frames = 0, differing = 0, firstDiffering = -1;
  long pixels = 0;  // of the first differing frame
};
Comparison comparison;

// The world the drawing reads and moves on.
struct WorldState {
  uint8_t saved[savedGameSize];
  uint32_t random;
  void take() {
    encodeSavedGame(saved);
    random = randomSeed();
  }
  void put() const {
    decodeSavedGame(saved);
    seedRandom(random);
  }
};

// One way of drawing from `before`: the frame buffer and the world after it.
void drawOneWay(const WorldState& before, bool plain, uint8_t* picture, WorldState& after) {
  before.put();
  drawPlainly(plain);
  drawFrame();
  drawPlainly(false);
  std::memcpy(picture, frameBuffer, 64000);
  after.take();
}

void compareDrawings() {
  static uint8_t keptBuffer[64000], keptScreen[64000], fast[64000], plain[64000];
  WorldState before, afterFast, afterPlain;
  before.take();
  std::memcpy(keptBuffer, frameBuffer, sizeof keptBuffer);
  std::memcpy(keptScreen, platform::screenSurface(), sizeof keptScreen);
  drawOneWay(before, false, fast, afterFast);
  drawOneWay(before, true, plain, afterPlain);
  long pixels = 0;
  for (int i = 0; i < 64000; ++i) pixels += fast[i] != plain[i];
  const bool sameWorld =
      std::memcmp(afterFast.saved, afterPlain.saved, savedGameSize) == 0 && afterFast.random == afterPlain.random;
  if (pixels != 0 || !sameWorld) {
    if (comparison.differing++ == 0) {
      comparison.firstDiffering = comparison.frames;
      comparison.pixels = pixels;
    }
  }
  ++comparison.frames;
  before.put();  // the game goes on as if nothing had been drawn
  std::memcpy(frameBuffer, keptBuffer, sizeof keptBuffer);
  std::memcpy(platform::screenSurface(), keptScreen, sizeof keptScreen);
}

class FastDrawingTest : public HeadlessTest {};

// The copy's part: the whole game played, every frame compared.
void playComparing() {
  for (const char* name : dataFileNames) std::filesystem::copy_file(std::string(VELLMOR_GAME_DATA) + "/" + name, name);
  headless::Recording recording;
  std::string error;
  ASSERT_TRUE(
      headless::loadRecordingFile(VELLMOR_GOLDEN_DIR "/../replays/win-seed-9.rec", versionNumber, recording, error))
      << error;
  headless::setTickLimit(platform::lastScriptedTick() + 18 * 60);
  frameObserver = compareDrawings;
  int code = -1;
  try {
    runVellmor(recording.seed);
  } catch (const headless::ProgramExit& exit) {
    code = exit.code;
  }
  frameObserver = nullptr;
  std::ofstream(freshCopyFolder() + "/compared")
      << code << " " << (savedGameChecksum() == recording.checksum) << " " << comparison.frames << " "
      << comparison.differing << " " << comparison.firstDiffering << " " << comparison.pixels;
}

TEST_F(FastDrawingTest, EveryFrameOfTheWinningGameIsThePlainDrawing) {
  if (inFreshCopy()) return playComparing();
  ASSERT_TRUE(runInFreshCopy("compare"));
  int code = -1;
  bool asRecorded = false;
  std::ifstream("compared") >> code >> asRecorded >> comparison.frames >> comparison.differing >>
      comparison.firstDiffering >> comparison.pixels;
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(asRecorded) << "the winning game ended as recorded";
  EXPECT_GT(comparison.frames, 7000);
  EXPECT_EQ(comparison.differing, 0) << "first at frame " << comparison.firstDiffering << ", " << comparison.pixels
                                     << " pixels";
}

}  // namespace
