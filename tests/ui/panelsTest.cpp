/*
 * Tests panels, wells and the button machinery drawn by the UI layer. Buttons go into buttonTable
 * from slot 1 up through registerButton or addButton. buttonHit and updateButtons test a point
 * against a face and draw it pressed. waitInput turns scripted mouse and key events into one code:
 * the hot key of a clicked button, 0 for a click released off it, 255 for the right button
 * elsewhere, 127 for extended keys, and letters in upper case.
 */
#include <vector>

#include "platform/headless/headless.h"
#include "uiFixture.h"

namespace {

using PanelsTest = UiTest;

TEST_F(PanelsTest, PanelsAreRaisedAndWellsSunkenOnBothSurfaces) {
  drawPanel(10, 20, 50, 40);
  drawPanelToBuffer(10, 20, 50, 40);
  for (const uint8_t* s : {static_cast<const uint8_t*>(screen), static_cast<const uint8_t*>(frameBuffer)}) {
    EXPECT_EQ(at(s, 10, 20), 15);
    EXPECT_EQ(at(s, 49, 20), 15);
    EXPECT_EQ(at(s, 50, 20), 8) << "top-right corner";
    EXPECT_EQ(at(s, 50, 40), 8);
    EXPECT_EQ(at(s, 30, 40), 8);
    EXPECT_EQ(at(s, 30, 30), 7);
    // The interior from (11, 21) to (48, 38) is flat colour 7: 38 × 18 pixels.
    EXPECT_EQ(count(s, 7, 11, 21, 48, 38), 38 * 18);
  }
  // The screen and buffer forms differ only in this bottom-left pixel.
  EXPECT_EQ(at(screen, 10, 40), 7) << "the screen form's bottom-left pixel";
  EXPECT_EQ(at(frameBuffer, 10, 40), 8);

  drawWell(100, 100, 120, 110, 4);
  drawWellToBuffer(100, 100, 120, 110, 4);
  for (const uint8_t* s : {static_cast<const uint8_t*>(screen), static_cast<const uint8_t*>(frameBuffer)}) {
    EXPECT_EQ(at(s, 99, 99), 8);
    EXPECT_EQ(at(s, 120, 99), 8);
    EXPECT_EQ(at(s, 121, 99), 0) << "the corners outside the well's frame stay as they were";
    EXPECT_EQ(at(s, 99, 111), 0) << "nothing at the bottom-left outside corner";
    EXPECT_EQ(at(s, 121, 111), 15);
    // The fill covers the given rectangle inclusively, 100 to 120 by 100 to 110: 21 × 11.
    EXPECT_EQ(count(s, 4, 100, 100, 120, 110), 21 * 11);
  }
}

// buttonColour(scheme, role). Scheme 9 still gives 7 for role 1, and role 4 gives 15 in scheme 7.
TEST_F(PanelsTest, ButtonColoursBySchemeAndRole) {
  EXPECT_EQ(buttonColour(7, 0), 8);
  EXPECT_EQ(buttonColour(7, 1), 7);
  EXPECT_EQ(buttonColour(7, 2), 15);
  EXPECT_EQ(buttonColour(7, 3), 4);
  EXPECT_EQ(buttonColour(2, 2), 14);
  EXPECT_EQ(buttonColour(0, 3), 15);
  EXPECT_EQ(buttonColour(9, 1), 7);
  EXPECT_EQ(buttonColour(7, 4), 15);
}

// The cells of a caption at (160, 100) in the 5-pixel font: which of them
// carry the hot-key colour.
std::vector<int> highlighted(int length) {
  std::vector<int> cells;
  // The caption is centred on x 160: "banana", 6 cells, starts at 160 - 15 = 145.
  const int left = 160 - length * 5 / 2;
  for (int i = 0; i < length; ++i)
    if (UiTest::count(screen, 4, left + 5 * i, 97, left + 5 * i + 4, 103) == 35) cells.push_back(i);
  return cells;
}

TEST_F(PanelsTest, TheHotKeysFirstOccurrenceIsHighlighted) {
  struct Case {
    const char* caption;
    uint8_t hotKey;
    std::vector<int> cells;
  } cases[] = {
      {"Hell NO!", 'N', {5}},    {"Hell NO!", 'n', {5}}, {"Yeah, OK", 'Y', {0}},
      {"Thanks Dovel!", 13, {}}, {"aXa", 'A', {0}},      {"banana", 'N', {2}},
  };
  // The cases show the hot-key match is case-blind both ways ('n' on "NO", 'A' on "aXa"). Only its
  // first occurrence lights ("banana" cell 2, not 4). Code 13 matches no cell.
  for (const Case& c : cases) {
    std::memset(screen, 0, 64000);
    drawButtonFace(160, 100, 40, c.hotKey, c.caption, 7, 1);
    EXPECT_EQ(highlighted(Text(c.caption).length), c.cells) << c.caption << " " << c.hotKey;
  }
}

TEST_F(PanelsTest, TheButtonTableHoldsThirtyTwo) {
  // 33 registrations for 32 slots, 1 to 32. Slot 32 gets i = 31 at x 310, and the 33rd, x 320,
  // lands in no slot.
  for (int i = 0; i < 33; ++i) registerButton(int16_t(10 * i), 10, 4, uint8_t('A' + i % 26), "x", 7, 1);
  EXPECT_EQ(buttonTable[32].x, 310);
  for (int slot = 1; slot <= 32; ++slot) EXPECT_NE(buttonTable[slot].x, 320);
  clearButtons();
  // A label longer than 31 characters is kept as its first 31.
  registerButton(5, 5, 4, 'Z', "a very long caption that goes on past thirty-one", 7, 1);
  EXPECT_TRUE(buttonTable[1].active);
  EXPECT_EQ(buttonTable[1].label.length, 31);
}

TEST_F(PanelsTest, ButtonHitCoversTheFaceOnly) {
  // The face spans x 100 ± 20 and y 50 ± 5, edges included.
  registerButton(100, 50, 20, 'A', "A", 7, 1);  // 7-pixel font: half height 5
  EXPECT_TRUE(buttonHit(80, 45, 1));
  EXPECT_TRUE(buttonHit(120, 55, 1));
  EXPECT_FALSE(buttonHit(121, 50, 1));
  EXPECT_FALSE(buttonHit(100, 56, 1));
}

// Held down, a button's caption moves one pixel right and one down.
TEST_F(PanelsTest, APressedButtonsCaptionMovesDownAndRight) {
  addButton(160, 100, 30, 'K', "OK", 7, 1);
  // Positions of every hot-key-coloured pixel in a box around the button, in row-major order.
  auto hotKeyPixels = [&] {
    std::vector<int> at;
    for (int y = 85; y <= 115; ++y)
      for (int x = 125; x <= 195; ++x)
        if (screen[y * 320 + x] == buttonColour(7, 3)) at.push_back(y * 320 + x);
    return at;
  };
  const std::vector<int> raised = hotKeyPixels();
  ASSERT_FALSE(raised.empty());
  updateButtons(160, 100, true);
  ASSERT_TRUE(buttonTable[1].pressed);
  std::vector<int> expected;
  // One row down is +320, one column right +1.
  for (int p : raised) expected.push_back(p + 320 + 1);
  EXPECT_EQ(hotKeyPixels(), expected);
}

// waitInput against scripted mouse and keys (ticks from now).
class WaitInputTest : public UiTest {
 protected:
  // Able takes slot 1 and Baker slot 2.
  void SetUp() override {
    UiTest::SetUp();
    addButton(100, 50, 20, 'A', "Able", 7, 1);
    addButton(200, 50, 20, 'B', "Baker", 7, 1);
    showPointer();
  }
  static void mouseAt(uint32_t tick, int x, int y, uint16_t buttons) { headless::scheduleMouse(tick, x, y, buttons); }
  // Pressed at tick, released one tick later.
  static void key(uint32_t tick, uint8_t scan, bool grey = false) {
    headless::scheduleKey(tick, scan, grey, false);
    headless::scheduleKey(tick + 1, scan, grey, true);
  }
};

// What counts is pressing and releasing on the same face. The drag off it and back in between does
// not change the result.
TEST_F(WaitInputTest, AClickOnAButtonIsItsHotKeyWhereverTheDragWent) {
  mouseAt(3, 100, 50, 1);   // press on Able
  mouseAt(5, 150, 120, 1);  // drag off
  mouseAt(7, 101, 52, 1);   // and back
  mouseAt(9, 101, 52, 0);   // release
  EXPECT_EQ(waitInput(), 'A');
  EXPECT_TRUE(buttonTable[1].pressed) << "left drawn pressed";
  EXPECT_FALSE(buttonTable[2].pressed);
  // The face's top-left pixel (80, 45): 8 when pressed, 15 when raised.
  EXPECT_EQ(at(screen, 80, 45), 8) << "the pressed look: dark edge on the left";

  mouseAt(12, 100, 50, 1);
  mouseAt(14, 150, 120, 0);  // released elsewhere
  EXPECT_EQ(waitInput(), 0);
  EXPECT_FALSE(buttonTable[1].pressed);
  EXPECT_EQ(at(screen, 80, 45), 15) << "raised again";
}

// Off any button the right button gives 255. On a button, right or middle both give its hot key.
TEST_F(WaitInputTest, TheRightButtonGives255ElsewhereAndTheHotKeyOnAButton) {
  mouseAt(3, 10, 10, 2);
  mouseAt(4, 10, 10, 0);
  EXPECT_EQ(waitInput(), 255);
  mouseAt(8, 200, 50, 2);
  mouseAt(9, 200, 50, 0);
  EXPECT_EQ(waitInput(), 'B');
  mouseAt(12, 200, 50, 4);  // middle
  mouseAt(13, 200, 50, 0);
  EXPECT_EQ(waitInput(), 'B');
}

// Scan 16 is q and returns 'Q'. Grey scan 72, Up, returns 127. Scan 28, Enter, returns 13.
TEST_F(WaitInputTest, KeysComeBackUpperCaseAndExtendedKeysAs127) {
  key(3, 16);  // q
  EXPECT_EQ(waitInput(), 'Q');
  key(6, 72, true);  // Up
  EXPECT_EQ(waitInput(), 127);
  key(9, 28);
  EXPECT_EQ(waitInput(), 13);
}

TEST_F(WaitInputTest, KeysTypedBeforeTheCallAreDropped) {
  // An 'a' queued before waitInput is discarded, so the scheduled 'b' is what comes back.
  platform::feedKeyEvent(30, false, false);
  key(4, 48);  // b
  EXPECT_EQ(waitInput(), 'B');
}

TEST_F(WaitInputTest, AKeyWithThePointerOverAButtonLeavesItPressed) {
  // The pointer rests over Baker when space is pressed: ' ' is returned and Baker stays drawn
  // pressed.
  mouseAt(1, 200, 50, 0);
  key(4, 57);
  EXPECT_EQ(waitInput(), ' ');
  EXPECT_TRUE(buttonTable[2].pressed);
}

}  // namespace
