#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "flow/flowFixtures.h"
#include "flow/gameLoop.h"
#include "input/sound.h"
#include "platform/files.h"
#include "platform/gameProgress.h"
#include "view/statusPanel.h"
#include "world/placement.h"
#include "world/random.h"
#include "world/savedGame.h"
#include "world/worldState.h"

namespace {

// One game played on a script, ended by Esc and Y.
class GameLoopTest : public StartedGameTest {
 protected:
  void SetUp() override {
    StartedGameTest::SetUp();
    startGame(7);
    newGame();
  }
  static void play(Events events, uint32_t quitAfter = 40) {
    events.push_back({quitAfter, "tap Esc"});
    events.push_back({quitAfter + 4, "tap Y"});
    scriptFromNow(events, 400);
    runGame();
  }
};

TEST_F(GameLoopTest, WithPacingTwoFramesNeverShareATick) {
  const uint32_t start = platform::tickCount();
  play({}, 200);
  const uint32_t ticks = platform::tickCount() - start;
  EXPECT_LE(frameCounter, ticks + 1);
  EXPECT_GE(frameCounter, ticks - 12) << "and a frame every tick, the quit question aside";
}

TEST_F(GameLoopTest, WithoutPacingFramesRunFree) {
  play({{2, "tap F5"}}, 3);
  EXPECT_GT(frameCounter, 100u);
  EXPECT_EQ(framePacing, 0);
}

TEST_F(GameLoopTest, OneCommandAFrame) {
  play({{3, "press C"}, {3, "press C"}, {3, "press C"}, {3, "press C"}});
  EXPECT_EQ(player.colourShift, 8);
  newGame();
  Events nine;
  for (uint32_t i = 0; i < 9; ++i) nine.push_back({3 + 2 * i, "tap C"});
  play(nine);
  EXPECT_EQ(player.colourShift, 0) << "nine colours round";
}

TEST_F(GameLoopTest, DroppingNothingIsNothing) {
  player.heldItem = 0;
  play({{3, "tap Space"}});
  EXPECT_EQ(headless::speakerLog().size(), 0u) << "no sound";
  player.heldItem = weaponKind;
  const int16_t x = player.x, y = player.y;
  play({{3, "tap Space"}});
  EXPECT_EQ(player.heldItem, 0);
  bool dropped = false;
  for (const Item& item : items)
    dropped |= item.kind == weaponKind && item.x == (x >> 4) * 16 + 7 && item.y == (y >> 4) * 16 + 7;
  EXPECT_TRUE(dropped);
}

TEST_F(GameLoopTest, NoSavingWhileDying) {
  player.dying = 1;
  play({{3, "tap S"}, {8, "tap Y"}});
  EXPECT_FALSE(std::filesystem::exists("VELLMOR.SAV"));
  player.dying = 0;
  play({{3, "tap S"}, {8, "tap Y"}});
  EXPECT_TRUE(std::filesystem::exists("VELLMOR.SAV"));
}

TEST_F(GameLoopTest, DebugCommandsOnlyInDebugMode) {
  play({{3, "tap F7"}, {6, "tap F10"}});
  EXPECT_EQ(player.light, 0);
  EXPECT_EQ(player.heldItem, startingItemKind);
  Events sevenLights = {{2, "tap Backspace"}};
  for (uint32_t i = 0; i < 4; ++i) sevenLights.push_back({4 + 2 * i, "tap F7"});
  play(sevenLights);
  EXPECT_EQ(debugMode, 1);
  EXPECT_EQ(player.light, -3);
}

TEST_F(GameLoopTest, GiveAllDropsTheWeaponHeldAndHoldsAFreshOne) {
  debugMode = 1;
  player.heldItem = weaponKind;
  player.keys = 1u << 20;
  play({{3, "tap F10"}});
  EXPECT_EQ(player.heldItem, weaponKind);
  EXPECT_EQ(uint32_t{player.keys}, 0x7FFu | 1u << 20);
  EXPECT_EQ(player.light, 3);
  // Under the hero: the weapon he held and the lure (bats may have dropped
  // things meanwhile, so look by place, not by slot).
  int under = 0;
  for (const Item& item : items)
    if ((item.kind == weaponKind || item.kind == lureKind) && item.x == (player.x >> 4) * 16 + 7 &&
        item.y == (player.y >> 4) * 16 + 7)
      under |= item.kind == weaponKind ? 1 : 2;
  EXPECT_EQ(under, 3);
}

TEST_F(GameLoopTest, NoToTheQuestionPlaysOnWithTheHandlerBack) {
  play({{3, "tap Esc"}, {6, "tap A"}, {8, "tap N"}, {12, "press Right"}, {30, "release Right"}});
  EXPECT_GT(player.x, 2136 + 40) << "the handler steers again after the question";
}

// The tick of every frame of the last play.
std::vector<uint32_t>& frameTicks() {
  static std::vector<uint32_t> ticks;
  return ticks;
}

class FramesTest : public GameLoopTest {
 protected:
  void SetUp() override {
    GameLoopTest::SetUp();
    frameTicks().clear();
    frameObserver = [] { frameTicks().push_back(platform::tickCount()); };
  }
  void TearDown() override {
    frameObserver = nullptr;
    GameLoopTest::TearDown();
  }
  // Frames whose tick lies in [from, to), counted from the play's start.
  static int framesBetween(uint32_t start, uint32_t from, uint32_t to) {
    return int(std::count_if(frameTicks().begin(), frameTicks().end(),
                             [&](uint32_t t) { return t >= start + from && t < start + to; }));
  }
};

TEST_F(FramesTest, WithPacingEveryFrameIsTheNextTick) {
  play({}, 60);
  ASSERT_GT(frameTicks().size(), 50u);
  size_t beforeQuestion = 0;
  while (beforeQuestion + 1 < frameTicks().size() &&
         frameTicks()[beforeQuestion + 1] == frameTicks()[beforeQuestion] + 1)
    ++beforeQuestion;
  EXPECT_GE(beforeQuestion, 55u) << "one frame a tick, not two in one nor a tick skipped, until Esc";
}

TEST_F(FramesTest, PauseHoldsTheFramesUntilAKeyAndTheHeroSteersAfter) {
  for (const char* key : {"P", "F6"}) {
    newGame();
    frameTicks().clear();
    const uint32_t start = platform::tickCount();
    play({{3, std::string("tap ") + key}, {30, "tap A"}, {36, "press Right"}, {54, "release Right"}}, 70);
    EXPECT_EQ(framesBetween(start, 6, 30), 0) << key << ": no frame while paused";
    EXPECT_GT(framesBetween(start, 31, 60), 20) << key;
    EXPECT_GT(player.x, heroStartX + 40) << key << ": the handler steers again";
  }
}

TEST_F(FramesTest, DialogsDuringPlayGiveTheHandlerBack) {
  struct Case {
    const char* open;
    const char* close;
  } cases[] = {{"F1", "tap Enter"}, {"F4", "tap Esc"}, {"L", "tap N"}};
  for (const Case& c : cases) {
    newGame();
    frameTicks().clear();
    const uint32_t start = platform::tickCount();
    play({{3, std::string("tap ") + c.open}, {20, c.close}, {30, "press Right"}, {48, "release Right"}}, 60);
    EXPECT_EQ(framesBetween(start, 8, 19), 0) << c.open << ": play waits for the dialog";
    EXPECT_GT(player.x, heroStartX + 40) << c.open << ": the handler steers again";
  }
}

TEST_F(FramesTest, F2SwitchesTheSoundOffAndOnThroughTheLoop) {
  soundEnabled = 1;
  player.heldItem = weaponKind;
  play({{3, "tap F2"}, {6, "tap Space"}});
  EXPECT_EQ(soundEnabled, 0);
  EXPECT_EQ(headless::speakerLog().size(), 0u) << "the drop is not heard";
  player.heldItem = weaponKind;
  play({{3, "tap F2"}, {6, "tap Space"}});
  EXPECT_EQ(soundEnabled, 1);
  EXPECT_FALSE(headless::speakerLog().empty());
}

TEST_F(FramesTest, DroppingPlaysTheDropSoundAndRedrawsThePanel) {
  for (Monster& m : monsters) m.kind = 0;  // no bat to take the weapon, with its own sound
  soundEnabled = 1;
  player.heldItem = weaponKind;
  redrawStatusPanel();
  std::vector<uint8_t> holding(screen, screen + 64000);
  play({{3, "tap Space"}});
  // The drop's tones, one a tick.
  std::vector<uint16_t> tones;
  uint32_t tick = 0;
  for (const headless::SpeakerChange& change : headless::speakerLog())
    if (change.hertz != 0 && tones.size() < 4) {
      if (!tones.empty()) {
        EXPECT_EQ(change.tick, tick + 1);
      }
      tones.push_back(change.hertz);
      tick = change.tick;
    }
  EXPECT_EQ(tones, (std::vector<uint16_t>{1600, 800, 400, 200}));
  const std::vector<uint8_t> shown(screen, screen + 64000);
  redrawStatusPanel();  // the panel of a hero with empty hands
  for (int y = 8; y <= 24; ++y)
    for (int x = 294; x <= 313; ++x) {
      ASSERT_EQ(shown[size_t(y * 320 + x)], screen[y * 320 + x]) << "the held item's well at " << x << "," << y;
    }
  int changed = 0;
  for (int y = 8; y <= 24; ++y)
    for (int x = 294; x <= 313; ++x) changed += holding[size_t(y * 320 + x)] != shown[size_t(y * 320 + x)];
  EXPECT_GT(changed, 10) << "the weapon has left the well";
}

// ---- notices over the playfield ----------------------------------------------

// The playfield (the 288 columns left of the panel) after each frame.
std::vector<std::vector<uint8_t>>& playfieldFrames() {
  static std::vector<std::vector<uint8_t>> frames;
  return frames;
}

class NoticesTest : public GameLoopTest {
 protected:
  void SetUp() override {
    GameLoopTest::SetUp();
    frameObserver = [] {
      std::vector<uint8_t> field;
      for (int y = 0; y < 200; ++y) field.insert(field.end(), screen + y * 320, screen + y * 320 + 288);
      playfieldFrames().push_back(std::move(field));
    };
  }
  void TearDown() override {
    frameObserver = nullptr;
    GameLoopTest::TearDown();
  }
  // The frames of a play of the same new game on the same frame buffer each
  // time: nothing the keys below do changes the world, so frame n shows the
  // same world in each.
  static std::vector<std::vector<uint8_t>> framesOf(const Events& events) {
    seedRandom(11);
    for (Monster& m : monsters) m = Monster{};  // a new game keeps some of what the last one's were doing
    newGame();
    clearFrameBuffer();  // what the tiles' clear parts show through
    player.heldItem = 0;
    std::filesystem::remove("VELLMOR.SAV");
    playfieldFrames().clear();
    play(events, 60);
    return playfieldFrames();
  }
  // The first and last rows where frame n of two plays differ (-1, -1: none).
  static std::pair<int, int> rowsDiffering(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int first = -1, last = -1;
    for (int y = 0; y < 200; ++y)
      if (!std::equal(a.begin() + y * 288, a.begin() + y * 288 + 288, b.begin() + y * 288)) {
        if (first < 0) first = y;
        last = y;
      }
    return {first, last};
  }
};

// Sound on or off and a completed save show a word at the playfield's top
// for two seconds; the world beneath goes on as without it.
TEST_F(NoticesTest, SoundAndSavingSayWhatTheyDidForTwoSeconds) {
  const std::vector<std::vector<uint8_t>> plain = framesOf({});
  const struct {
    const char* what;
    Events keys;
  } cases[] = {{"F2", {{3, "tap F2"}}}, {"a save", {{3, "tap S"}, {8, "tap Y"}}}};
  for (const auto& c : cases) {
    const std::vector<std::vector<uint8_t>> shown = framesOf(c.keys);
    ASSERT_GE(shown.size(), 55u) << c.what;
    int withNotice = 0;
    for (size_t n = 0; n < 50; ++n) {
      const auto [first, last] = rowsDiffering(plain[n], shown[n]);
      if (first < 0) continue;
      ++withNotice;
      EXPECT_GE(first, 2) << c.what << ", frame " << n;
      EXPECT_LE(last, 14) << c.what << ", frame " << n << ": only the notice's line differs";
    }
    EXPECT_GE(withNotice, 30) << c.what << ": about two seconds of frames";
    EXPECT_LE(withNotice, 37) << c.what << ": and then gone";
  }
}

// Unpaced frames (F5) say so below the notices' line for as long as they run.
TEST_F(NoticesTest, UnpacedFramesSaySoWhileTheyRun) {
  const std::vector<std::vector<uint8_t>> plain = framesOf({});
  const std::vector<std::vector<uint8_t>> unpaced = framesOf({{3, "tap F5"}, {4, "tap F5"}});
  ASSERT_GE(plain.size(), 50u);
  ASSERT_GE(unpaced.size(), 50u);
  size_t from = 0;
  while (from < 50 && rowsDiffering(plain[from], unpaced[from]).first < 0) ++from;
  EXPECT_LE(from, 6u) << "from the frame after F5";
  for (size_t n = from; n < 50; ++n) {
    const auto [first, last] = rowsDiffering(plain[n], unpaced[n]);
    EXPECT_GE(first, 14) << "frame " << n << ": the line below the notices'";
    EXPECT_LE(last, 26) << "frame " << n;
  }
}

// What a host that asks before it is left hears of the game in play.
std::vector<std::pair<uint32_t, platform::GameProgress>>& progressHeard() {
  static std::vector<std::pair<uint32_t, platform::GameProgress>> heard;
  return heard;
}

class ProgressTest : public GameLoopTest {
 protected:
  void SetUp() override {
    GameLoopTest::SetUp();
    progressHeard().clear();
    platform::listenToGameProgress([](platform::GameProgress progress) {
      progressHeard().push_back({platform::tickCount(), progress});
    });
  }
  static std::vector<platform::GameProgress> progressOnly() {
    std::vector<platform::GameProgress> only;
    for (const auto& [tick, progress] : progressHeard()) only.push_back(progress);
    return only;
  }
};

using platform::GameProgress;

// Walking is unsaved until saved; a game just loaded has nothing to lose;
// the menu has no game. Standing still while the world lives on loses
// nothing: after the save the frames go on with nothing new heard.
TEST_F(ProgressTest, WalkingIsUnsavedUntilTheGameIsSavedOrLoaded) {
  const uint32_t start = platform::tickCount();
  play({{3, "press Right"},
        {12, "release Right"},
        {20, "tap S"},
        {26, "tap Y"},  // saved
        {40, "press Down"},
        {46, "release Down"},
        {60, "tap L"},
        {66, "tap Y"}},  // loaded
       120);
  const std::vector<GameProgress> expected = {GameProgress::saved,   GameProgress::unsaved, GameProgress::saved,
                                              GameProgress::unsaved, GameProgress::saved,   GameProgress::noGame};
  EXPECT_EQ(progressOnly(), expected);
  ASSERT_EQ(progressHeard().size(), expected.size());
  EXPECT_LE(progressHeard()[1].first, start + 6) << "the first step is unsaved at once";
  EXPECT_GE(progressHeard()[5].first, start + 120) << "nothing between the load and the quit";
}

// A saved game put in place from outside (the page's upload) is the new
// mark: the game in play, untouched since it began, now has something to lose.
TEST_F(ProgressTest, ASavedGameReplacedFromOutsideIsTheNewMark) {
  seedRandom(3);
  newGame();
  player.x = int16_t(player.x + 64);
  ASSERT_TRUE(saveGame());
  newGame();  // the game in play is another, where nothing happens by itself
  std::memset(monsters, 0, sizeof monsters);
  static uint8_t elsewhere[savedGameSize];
  {
    std::ifstream file("VELLMOR.SAV", std::ios::binary);
    file.read(reinterpret_cast<char*>(elsewhere), savedGameSize);
  }
  std::filesystem::remove("VELLMOR.SAV");
  static uint32_t replaceAt;
  replaceAt = platform::tickCount() + 20;
  platform::setTickHandler([] {
    std::string reason;
    if (platform::tickCount() == replaceAt) platform::replaceFile("VELLMOR.SAV", elsewhere, savedGameSize, reason);
  });
  play({}, 60);
  const std::vector<GameProgress> expected = {GameProgress::saved, GameProgress::unsaved, GameProgress::noGame};
  EXPECT_EQ(progressOnly(), expected);
}

}  // namespace
