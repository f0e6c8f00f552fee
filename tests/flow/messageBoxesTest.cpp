/*
 * Checks the modal boxes (questions, save and load confirmations, About, the rescue message and
 * the victory sequence) against events scheduled on the headless clock. SetUp fills the screen
 * with a pattern and keeps a copy, so screenAsBefore shows a box gave back what it covered. keyAt
 * and clickAt schedule a press and its release one tick apart. The tick count when a box returns
 * shows which event closed it.
 */
#include <filesystem>
#include <vector>

#include "flow/flowFixtures.h"
#include "flow/heroScreens.h"
#include "flow/keyboardHandler.h"
#include "flow/messageBoxes.h"
#include "input/sound.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "render/palettes.h"
#include "ui/uiFixture.h"
#include "world/placement.h"
#include "world/random.h"
#include "world/savedGame.h"
#include "world/worldState.h"

namespace {

class MessageBoxesTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // A varying pattern, so a box that restored the wrong pixels cannot match by chance.
    for (int i = 0; i < 64000; ++i) screen[i] = uint8_t(i * 13 / 7);
    before_.assign(screen, screen + 64000);
    clearWorldState();
    // A fixed seed makes any random choice the boxes draw repeat from run to run.
    seedRandom(3);
  }
  bool screenAsBefore() const { return std::equal(before_.begin(), before_.end(), screen); }
  static void keyAt(uint32_t tick, uint8_t scan) {
    headless::scheduleKey(tick, scan, false, false);
    headless::scheduleKey(tick + 1, scan, false, true);
  }
  static void clickAt(uint32_t tick, int x, int y) {
    headless::scheduleMouse(tick, x, y, 1);
    headless::scheduleMouse(tick + 1, x, y, 0);
  }

 private:
  std::vector<uint8_t> before_;
};

constexpr uint8_t keyY = 21, keyN = 49, keyA = 30, keyEsc = 1, keyEnter = 28, keySpace = 57;

TEST_F(MessageBoxesTest, QuestionsTakeOnlyYOrNAndLeaveTheScreenAsItWas) {
  // Esc at 2 and A at 4 come first, so the tick when the question returns shows only Y at 6
  // answered it.
  keyAt(2, keyEsc);
  keyAt(4, keyA);
  keyAt(6, keyY);
  EXPECT_TRUE(askYesNo("QUIT back to the main menu? Are you sure?"));
  EXPECT_EQ(platform::tickCount(), 6u) << "Esc and A did not close it";
  EXPECT_TRUE(screenAsBefore());
  keyAt(10, keyN);
  EXPECT_FALSE(askYesNo("Again?"));
  // A click at (115, 100) lands on the yes button and answers yes.
  clickAt(14, 115, 100);
  EXPECT_TRUE(askYesNo("Click?"));
  EXPECT_TRUE(screenAsBefore());
}

TEST_F(MessageBoxesTest, TheQuestionIsDrawnCentredForFivePixelLetters) {
  // The shot at tick 2 catches the question before N at 3 closes it.
  shootScreenAt(2);
  keyAt(3, keyN);
  askYesNo("QUIT back to the main menu? Are you sure?");
  const std::vector<uint8_t>& shownAt = screenShot();
  ASSERT_EQ(shownAt.size(), 64000u);
  EXPECT_EQ(shownAt[80 * 320 + 57], 1) << "the well's colour left of the text";
  EXPECT_EQ(shownAt[80 * 320 + 58], 14) << "the first letter at x 58";
  EXPECT_EQ(shownAt[70 * 320 + 20], 15) << "the panel's white edge";
  EXPECT_EQ(shownAt[100 * 320 + 80], 7) << "the face of the Yeah, OK button";
}

TEST_F(MessageBoxesTest, SavingOnlyAfterYes) {
  newGame();
  keyAt(2, keyN);
  confirmSave();
  EXPECT_FALSE(std::filesystem::exists("VELLMOR.SAV"));
  keyAt(6, keyY);
  confirmSave();
  // A yes writes a save file of 8032 bytes; the no before it wrote none.
  EXPECT_EQ(std::filesystem::file_size("VELLMOR.SAV"), 8032u);
  EXPECT_TRUE(screenAsBefore());
}

TEST_F(MessageBoxesTest, LoadingRestoresAfterYesAndSaysSoWhenThereIsNothing) {
  // No save exists yet: Y asks for the load, a notice follows, and Enter at 5 closes it.
  keyAt(2, keyY);
  keyAt(5, keyEnter);  // closes the notice
  confirmLoad();
  EXPECT_EQ(platform::tickCount(), 5u) << "the notice waited for its key";
  EXPECT_TRUE(screenAsBefore());

  newGame();
  ASSERT_TRUE(saveGame());
  const int16_t savedX = player.x;
  player.x = 100;
  keyAt(9, keyY);
  confirmLoad();
  EXPECT_EQ(player.x, savedX);
}

TEST_F(MessageBoxesTest, AboutClosesOnEnterEscSpaceOrItsButton) {
  for (uint8_t scan : {keyEnter, keyEsc, keySpace}) {
    // A at +2 must be ignored; the box returns exactly at +4 on the closing key.
    keyAt(platform::tickCount() + 2, keyA);
    keyAt(platform::tickCount() + 4, scan);
    const uint32_t start = platform::tickCount();
    showAbout();
    EXPECT_EQ(platform::tickCount(), start + 4) << int(scan);
    EXPECT_TRUE(screenAsBefore());
  }
  // A click at (64, 112) closes the box like the keys do.
  clickAt(platform::tickCount() + 2, 64, 112);
  showAbout();
  EXPECT_TRUE(screenAsBefore());
}

TEST_F(MessageBoxesTest, TheRescueMessageWaitsForItsKeysAndGivesTheHandlerBack) {
  installKeyboard();
  keyAt(2, keyA);
  keyAt(4, keySpace);
  showRescueMessage();
  EXPECT_EQ(platform::tickCount(), 4u);
  // The handler installed before the message is installed again once it closes.
  EXPECT_EQ(keyboardInstalled, 1);
  EXPECT_TRUE(screenAsBefore());
  removeKeyboard();
}

TEST_F(MessageBoxesTest, TheVictoryTurnsThePaletteForTwoHundredFiftySixTicks) {
  // Values kept to 0..63, so the palette can be compared byte for byte after the sequence.
  for (int i = 0; i < 768; ++i) defaultPalette.rgb[i] = uint8_t(i % 64);
  installSoundTimer();
  installKeyboard();
  // Enter at tick 300 closes the closing message, which bounds the run at under 302 ticks.
  headless::scheduleKey(300, keyEnter, false, false);  // for the message at the end
  const uint32_t start = platform::tickCount();
  victorySequence();
  EXPECT_GE(platform::tickCount() - start, 256u);
  EXPECT_LT(platform::tickCount() - start, 300u + 2);
  EXPECT_EQ(std::memcmp(workingPalette.rgb, defaultPalette.rgb, 768), 0) << "back to the palette of play";
  int fanfares = 0;
  for (const auto& change : headless::speakerLog()) fanfares += change.hertz == 100;
  // Speaker changes to 100 Hz mark each playing of the victory sound.
  EXPECT_EQ(fanfares, 2) << "the victory sound at the start and again at the end";
  EXPECT_EQ(keyboardInstalled, 1);
  EXPECT_TRUE(screenAsBefore());
  removeKeyboard();
  removeSoundTimer();
}

}  // namespace

namespace {

// The rescue's button says one of five things, by one draw: count the
// caption's letters (solid 5 x 7 blocks in colour 0 on the grey face).
TEST_F(MessageBoxesTest, TheRescueButtonHasOneOfFiveCaptions) {
  const int letters[5] = {6, 8, 6, 7, 2};  // "<sigh>", "Whatever", "Yah, OK", "OK, fine", "OK", blanks not lit
  for (int16_t r = 0; r < 5; ++r) {
    // The box's single draw with 5 as its range is answered with r, picking the caption.
    const ScriptedDraw draw{5, r};
    scriptRandom(&draw, 1);
    const uint32_t at = platform::tickCount() + 2;
    shootScreenAt(at);
    keyAt(at + 1, keyEnter);
    showRescueMessage();
    scriptRandom(nullptr, 0);
    const std::vector<uint8_t>& shownAt = screenShot();
    int black = 0;
    for (int y = 106; y <= 118; ++y)
      for (int x = 124; x <= 196; ++x) black += shownAt[size_t(y * 320 + x)] == 0;
    // Each lit letter is a 5 x 7 block, 35 pixels of colour 0 in the button area.
    EXPECT_EQ(black, letters[r] * 35) << r;
  }
}

}  // namespace
