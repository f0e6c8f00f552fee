/*
 * Drives the installed keyboard handler with fed scan-code events and checks the shared game state
 * it writes: the posted command, the quit and debug flags, the sound effect, the hero's facing and
 * walking, the last scan code and its corner display. Each test starts from a cleared world with
 * the handler installed, and the fixture removes it afterwards, so fed keys reach the handler and
 * not the ordinary key queue. Steering tests call keysSeenByFrame to mark where a frame has taken
 * the keys, which decides whether a release stops the hero at once.
 */
#include <cstring>

#include "flow/keyboardHandler.h"
#include "flow/playKeys.h"
#include "input/sound.h"
#include "platform/keyboard.h"
#include "render/frameBuffer.h"
#include "support/headlessTest.h"
#include "ui/fonts.h"
#include "world/worldSounds.h"
#include "world/worldState.h"

namespace {

class KeyboardHandlerTest : public HeadlessTest {
 protected:
  // The screen and fonts exist before the handler goes in, since a press draws its scan code on
  // the screen; the world is cleared so each test starts from the same flags and hero.
  void SetUp() override {
    HeadlessTest::SetUp();
    initFrameBuffer();
    initFonts();
    clearWorldState();
    startSound(silence);
    installKeyboard();
  }
  // Removing the handler before the base teardown gives key events back to the ordinary queue.
  void TearDown() override {
    removeKeyboard();
    HeadlessTest::TearDown();
  }
  // The last argument of feedKeyEvent is false for a press and true for a release; grey marks the
  // grey variant of a scan code, used here for the cursor keys.
  static void press(uint8_t scan, bool grey = false) { platform::feedKeyEvent(scan, grey, false); }
  static void release(uint8_t scan, bool grey = false) { platform::feedKeyEvent(scan, grey, true); }
};

TEST_F(KeyboardHandlerTest, KeysPostTheirCommands) {
  struct Case {
    uint8_t scan;
    int16_t command;
  } cases[] = {{59, aboutCommand},        {60, toggleSoundCommand},   {61, nextColourCommand},
               {62, instructionsCommand}, {63, togglePacingCommand},  {64, pauseCommand},
               {25, pauseCommand},        {65, debugLightCommand},    {66, debugGhostCommand},
               {67, debugReviveCommand},  {68, debugGiveAllCommand},  {69, numLockCommand},
               {57, dropItemCommand},     {46, nextColourKeyCommand}, {31, saveGameCommand},
               {38, loadGameCommand},     {87, settingsCommand}};
  // pendingCommand is reset first, so a key that posts nothing shows 0 and not the previous case's
  // command; the scan code is streamed out to name a failing case.
  for (const Case& c : cases) {
    pendingCommand = 0;
    press(c.scan);
    release(c.scan);
    EXPECT_EQ(pendingCommand, c.command) << int(c.scan);
  }
  // Neither press is handled in between, so only the later one's command is left.
  press(59);
  press(60);
  EXPECT_EQ(pendingCommand, 2) << "a newer command overwrites one not yet handled";
  EXPECT_FALSE(platform::keyWaiting()) << "the ordinary queue gets nothing meanwhile";
}

TEST_F(KeyboardHandlerTest, EscAndQRaiseTheQuitFlagAndBackspaceTogglesDebug) {
  // Both keys set only the quit flag and post no command.
  for (uint8_t scan : {1, 16}) {  // Esc, Q
    quitRequested = 0;
    press(scan);
    EXPECT_EQ(quitRequested, 1) << int(scan);
    EXPECT_EQ(pendingCommand, 0);
  }
  quitRequested = 0;
  press(17);  // W, beside Q
  EXPECT_EQ(quitRequested, 0);
  release(16);
  EXPECT_EQ(quitRequested, 0) << "a release is not a press";
  EXPECT_EQ(currentEffect, 0) << "no sound test outside debug mode";
  // Backspace turns debug mode on; from then on a key's release plays a sound-test effect, 13 for
  // Backspace and 15 for Q.
  press(14);
  EXPECT_EQ(debugMode, 1);
  release(14);
  EXPECT_EQ(currentEffect, 13) << "Backspace's release plays the sound test's 13 in debug mode";
  release(16);
  EXPECT_EQ(currentEffect, 15);
}

TEST_F(KeyboardHandlerTest, TheLastSteeringKeyPressedLeads) {
  press(77, true);  // Right
  EXPECT_EQ(player.facing, 2);
  EXPECT_EQ(player.facesRight, 1);
  EXPECT_EQ(player.walking, 1);
  // Up takes the lead from Right while Right is still held.
  press(72, true);  // Up
  EXPECT_EQ(player.facing, 0);
  EXPECT_EQ(player.facesRight, 1) << "straight up keeps the side he faced";
  release(77, true);
  EXPECT_EQ(player.walking, 1) << "releasing another key changes nothing";
  keysSeenByFrame();
  // Only after the frame has seen the keys does releasing the leading key stop the hero.
  release(72, true);
  EXPECT_EQ(player.walking, 0);
  // A keypad key steers without the grey flag; a leftward facing clears facesRight.
  press(79);  // keypad End
  EXPECT_EQ(player.facing, 5);
  EXPECT_EQ(player.facesRight, 0);
}

// A tap quicker than a frame still steers the hero for that frame; a key
// held across a frame stops him at once when let go.
TEST_F(KeyboardHandlerTest, AKeyTappedBetweenFramesWalksOneFrame) {
  press(77, true);
  release(77, true);
  EXPECT_EQ(player.walking, 1) << "the frame has not seen the press";
  keysSeenByFrame();
  EXPECT_EQ(player.walking, 0) << "stopped once the frame took its step";
  press(77, true);
  keysSeenByFrame();
  release(77, true);
  EXPECT_EQ(player.walking, 0) << "held across a frame: stops at once";
  // The tapped Right is forgotten when the frame comes, but Down is still held and leads.
  press(77, true);
  release(77, true);
  press(80, true);  // Down, held
  keysSeenByFrame();
  EXPECT_EQ(player.walking, 1) << "another key still held";
  EXPECT_EQ(player.facing, 4);
}

TEST_F(KeyboardHandlerTest, EachScanCodeIsShownInTheCorner) {
  // Each of the 256 glyph slots, after the first 16 bytes, gets its first seven bytes set to one
  // pattern, so any digit lights the same solid shape.
  Font font{};
  font.bytes[0] = 5;
  font.bytes[2] = 7;
  for (int c = 0; c < 256; ++c) std::memset(font.bytes + 16 + 16 * c, 0xF8, 7);
  fontSlots[1] = &font;
  fontCount = 1;
  // Filling the screen with 9 makes every pixel the handler leaves alone recognisable.
  std::memset(screen, 9, 64000);
  press(75, true);
  EXPECT_EQ(lastScanCode, 75);
  // 192 * 320 + 310 is row 192, column 310: the digits start at column 310, since column 309 is
  // still 9.
  EXPECT_EQ(screen[192 * 320 + 310], 10);
  EXPECT_EQ(screen[199 * 320 + 319], 0) << "the box is one row taller than the digits";
  EXPECT_EQ(screen[192 * 320 + 309], 9);
}

TEST_F(KeyboardHandlerTest, InstallingTwiceOnlyClearsAndRemovingGivesTheKeysBack) {
  press(59);
  // A pending command and a stale scan code, to show that a second install clears both.
  lastScanCode = 7;
  installKeyboard();
  EXPECT_EQ(pendingCommand, 0);
  EXPECT_EQ(lastScanCode, 0);
  removeKeyboard();
  // A second remove must not break anything; scan code 30 then reaches the ordinary queue as 'a'.
  removeKeyboard();
  press(30);
  EXPECT_TRUE(platform::keyWaiting());
  EXPECT_EQ(platform::readKey(), 'a');
  EXPECT_EQ(keyboardInstalled, 0);
}

// The player's bindings turn a key into the key the handler knows for its
// action; a key whose action moved does nothing; a controller's keys (which
// the game already knows) and keys outside play are never turned.
TEST_F(KeyboardHandlerTest, ThePlayersKeysReachTheHandlerAsTheGamesOwn) {
  PlayKeys keys = defaultPlayKeys();
  int holder = -1;
  // holder starts at -1; the key is free, so binding reports bound.
  ASSERT_EQ(bindPlayKey(keys, northAction, 17 /* W */, holder), BindResult::bound);
  ASSERT_EQ(bindPlayKey(keys, dropAction, 32 /* D */, holder), BindResult::bound);
  usePlayKeys(keys);

  press(17);
  EXPECT_EQ(player.facing, north);
  EXPECT_EQ(player.walking, 1);
  release(17);
  keysSeenByFrame();
  EXPECT_EQ(player.walking, 0);

  // Up was north's key and is now bound to nothing, so the hero does not walk.
  press(72, true);  // Up: north's old key, now nothing
  EXPECT_EQ(player.walking, 0);
  press(57);  // Space: drop's old key
  EXPECT_EQ(pendingCommand, noCommand);
  press(32);
  EXPECT_EQ(pendingCommand, dropItemCommand);
  pendingCommand = 0;
  press(31);  // S: untouched
  EXPECT_EQ(pendingCommand, saveGameCommand);

  // feedGameKey goes around the player's bindings, so the controller's Up still means north.
  platform::feedGameKey(72, true, false);  // a controller's Up
  EXPECT_EQ(player.facing, north);
  EXPECT_EQ(player.walking, 1);

  removeKeyboard();  // outside play the letters are the letters again
  platform::feedKeyEvent(17, false, false);
  EXPECT_EQ(platform::readKey(), 'w');
  // Default bindings are put back so later tests see the game's own keys.
  usePlayKeys(defaultPlayKeys());
}

}  // namespace
