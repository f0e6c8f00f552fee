// The real backend on SDL's offscreen video driver and its silent audio
// driver: keys and mouse as the desktop sends them, and the window's pixels.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/host.h"
#include "platform/hostSettings.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/png.h"
#include "platform/present.h"
#include "platform/recording.h"
#include "platform/scriptedInput.h"
#include "platform/sdl/sdlBackend.h"
#include "platform/speaker.h"

namespace {

struct Quit {
  int code;
};
[[noreturn]] void throwQuit(int code) { throw Quit{code}; }

// The backend on a 640 x 480 window.
void startSdl(const sdl::Options& options = {}) {
  platform::HostSettings settings;
  settings.windowWidth = 640;
  settings.windowHeight = 480;
  platform::resetHostSettings();
  platform::changeHostSettings(settings);
  sdl::start(options);
}

class SdlBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The offscreen window never has the focus, and SDL keeps a controller's
    // events from a window without it unless told otherwise.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    startSdl();
    platform::resetKeyboard();
    ASSERT_TRUE(platform::openDisplay());
  }
  void TearDown() override { platform::closeDisplay(); }
  static void showHalvesResized();

  // A few polls of the backend, a moment apart: a controller's changes arrive.
  static void poll() {
    for (int i = 0; i < 5; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      platform::tickCount();
    }
  }

  static std::vector<int> drainQueue() {
    std::vector<int> keys;
    while (platform::keyWaiting()) keys.push_back(platform::readKey());
    return keys;
  }
};

// USB usage numbers, as SDL names its keys.
enum Usage {
  usageA = 4,
  usageQ = 20,
  usageReturn = 40,
  usageEscape = 41,
  usageF1 = 58,
  usageRight = 79,
  usageUp = 82,
  usageKeypad8 = 96,
  usageRightAlt = 230
};

TEST_F(SdlBackendTest, DesktopKeysBecomePcScanCodes) {
  struct Case {
    int usage;
    uint8_t scan;
    bool grey;
  } cases[] = {{usageA, 30, false},     {usageQ, 16, false},       {usageReturn, 28, false},
               {usageEscape, 1, false}, {usageF1, 59, false},      {usageRight, 77, true},
               {usageUp, 72, true},     {usageKeypad8, 72, false}, {usageRightAlt, 56, true}};
  for (const Case& c : cases) {
    uint8_t scan = 0;
    bool grey = false;
    EXPECT_TRUE(sdl::pcScanCodeForUsage(c.usage, scan, grey)) << c.usage;
    EXPECT_EQ(scan, c.scan) << c.usage;
    EXPECT_EQ(grey, c.grey) << c.usage;
  }
  uint8_t scan = 0;
  bool grey = false;
  EXPECT_FALSE(sdl::pcScanCodeForUsage(227, scan, grey)) << "the Windows key: no PC key";
}

std::vector<uint8_t> received;
void record(uint8_t code) { received.push_back(code); }

TEST_F(SdlBackendTest, KeyEventsReachTheHandlerOrTheQueue) {
  sdl::pushKey(usageUp, true);
  sdl::pushKey(usageUp, false);
  sdl::pushKey(usageA, true);
  EXPECT_EQ(drainQueue(), (std::vector<int>{0, 72, 'a'}));

  received.clear();
  platform::setKeyboardHandler(record);
  sdl::pushKey(usageUp, true);
  sdl::pushKey(usageUp, false);
  platform::tickCount();
  EXPECT_EQ(received, (std::vector<uint8_t>{224, 72, 224, 200}));
  platform::setKeyboardHandler(nullptr);
}

// Three layouts as SDL reports them: a key (by its USB usage, where it sits)
// and the letter printed on it, where that differs from the US layout.
struct Labelled {
  int usage;
  char label;
};
struct Layout {
  const char* name;
  std::vector<Labelled> differing;
  int usageOf(char label) const {
    for (const Labelled& k : differing)
      if (k.label == label) return k.usage;
    return label >= 'a' && label <= 'z' ? 4 + (label - 'a') : 0;  // where the US layout has it
  }
};
const Layout layouts[] = {
    {"QWERTZ", {{28, 'z'}, {29, 'y'}}},
    {"AZERTY", {{20, 'a'}, {4, 'q'}, {26, 'z'}, {29, 'w'}, {51, 'm'}, {16, ','}}},
    {"Dvorak", {{51, 's'}, {22, 'o'}, {19, 'l'}, {23, 'y'}, {27, 'q'}, {20, '\''}, {15, 'n'}, {28, 'f'}}},
};

// Save, load, yes, quit and Start Game answer to the letter on the key, in
// play (the handler's scan codes) and in the menus and dialogs (the queue).
TEST_F(SdlBackendTest, LetterCommandsGoByTheLabelInEveryLayout) {
  const struct {
    char letter;
    uint8_t scan;  // the US key of that letter
  } commands[] = {{'s', 31}, {'l', 38}, {'y', 21}, {'q', 16}};
  for (const Layout& layout : layouts)
    for (const auto& command : commands) {
      const int usage = layout.usageOf(command.letter);
      received.clear();
      platform::setKeyboardHandler(record);
      sdl::pushKey(usage, true, false, command.letter);
      sdl::pushKey(usage, false, false, command.letter);
      platform::tickCount();
      platform::setKeyboardHandler(nullptr);
      EXPECT_EQ(received, (std::vector<uint8_t>{command.scan, uint8_t(command.scan | 0x80)}))
          << layout.name << ": " << command.letter << " in play";
      sdl::pushKey(usage, true, false, command.letter);
      sdl::pushKey(usage, false, false, command.letter);
      EXPECT_EQ(drainQueue(), std::vector<int>{command.letter})
          << layout.name << ": " << command.letter << " in a menu";
    }
  // Where a US letter key carries no letter, it is that key (Dvorak's ' on the US Q): never Q.
  received.clear();
  platform::setKeyboardHandler(record);
  sdl::pushKey(20, true, false, '\'');
  platform::tickCount();
  platform::setKeyboardHandler(nullptr);
  EXPECT_EQ(received, std::vector<uint8_t>{40}) << "the US ' key";
  // Movement and the digits' row go by where the keys are.
  sdl::pushKey(usageUp, true);
  sdl::pushKey(30, true, false, '&');  // AZERTY's 1 key
  EXPECT_EQ(drainQueue(), (std::vector<int>{0, 72, '1'}));
}

TEST_F(SdlBackendTest, AltEnterTogglesFullScreenAndIsNoKey) {
  static int heard = 0;
  heard = 0;
  platform::setSettingsListener([](const platform::HostSettings&) { ++heard; });
  sdl::pushKey(usageReturn, true, true);
  sdl::pushKey(usageReturn, false, true);
  EXPECT_EQ(drainQueue(), std::vector<int>{});
  EXPECT_TRUE(platform::hostSettings().fullscreen) << "kept in the settings";
  EXPECT_GE(heard, 1) << "and the game told";
  platform::setSettingsListener(nullptr);
  sdl::pushKey(usageReturn, true);
  EXPECT_EQ(drainQueue(), std::vector<int>{13});
}

TEST_F(SdlBackendTest, TheWindowShowsTheScreenThroughThePalette) {
  uint8_t palette[768] = {};
  palette[3 * 7 + 1] = 63;  // 7: green
  palette[3 * 15 + 0] = palette[3 * 15 + 1] = palette[3 * 15 + 2] = 63;
  platform::writePalette(palette);
  std::memset(platform::screenSurface(), 7, platform::screenBytes);
  platform::hideMousePointer();
  platform::waitVerticalRetrace();

  std::vector<uint32_t> pixels;
  int w = 0, h = 0;
  ASSERT_TRUE(sdl::windowPixels(pixels, w, h));
  ASSERT_EQ(w, 640);
  ASSERT_EQ(h, 480);
  EXPECT_EQ(pixels[0] & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(pixels[size_t(479 * 640 + 639)] & 0xFFFFFF, 0x00FF00u);

  // The pointer is drawn over the picture, at the mouse, in white and black.
  platform::resetMouse();
  platform::showMousePointer();
  sdl::pushMouse(320, 240, 0);
  platform::waitVerticalRetrace();
  ASSERT_TRUE(sdl::windowPixels(pixels, w, h));
  const platform::MouseState mouse = platform::readMouseState();
  EXPECT_EQ(mouse.x, 320);
  EXPECT_EQ(mouse.y, 100);
  // The standard arrow's second row: black edge, then white.
  const int y = int((100 + 1) * 480 / 200) + 1, x = 160 * 2 + 1 * 2 + 1;
  EXPECT_EQ(pixels[size_t(y * 640 + x)] & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(platform::screenSurface()[101 * 320 + 161], 7) << "screen memory keeps the picture";
}

// A window one pixel wider keeps the same height: the picture still fills it
// exactly, straight into the window's pixels and through SDL's renderer,
// whose texture must follow the new width (a stale one is overrun by a row's
// last pixel, which the sanitized build reports).
TEST_F(SdlBackendTest, AWindowResizedOnOneSideOnlyShowsThePictureWhole) {
  for (const bool renderer : {false, true}) {
    SCOPED_TRACE(renderer ? "through the software renderer" : "into the window's pixels");
    platform::closeDisplay();
    if (renderer) setenv("SDL_RENDER_DRIVER", "software", 1);
    const bool opened = platform::openDisplay();
    unsetenv("SDL_RENDER_DRIVER");
    ASSERT_TRUE(opened);
    showHalvesResized();
  }
}

void SdlBackendTest::showHalvesResized() {
  uint8_t palette[768] = {};
  for (int i = 0; i < 768; ++i) palette[i] = uint8_t(i * 7 % 64);
  platform::writePalette(palette);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) platform::screenSurface()[y * 320 + x] = uint8_t(x ^ y);
  platform::hideMousePointer();
  for (const int width : {640, 641}) {
    sdl::resizeWindow(width, 480);
    platform::waitVerticalRetrace();
    platform::waitVerticalRetrace();
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(sdl::windowPixels(pixels, w, h));
    ASSERT_EQ(w, width);
    ASSERT_EQ(h, 480);
    std::vector<uint32_t> expected(size_t(w) * size_t(h));
    platform::PictureScaler().scale(platform::screenSurface(), palette, expected.data(), w, h);
    size_t differing = 0;
    for (size_t i = 0; i < pixels.size(); ++i) differing += (pixels[i] & 0xFFFFFF) != (expected[i] & 0xFFFFFF);
    EXPECT_EQ(differing, 0u) << width << " x 480";
  }
}

// The game answers a close where it stands (the quit question in play), so
// the backend only passes the request on; the program goes on.
TEST_F(SdlBackendTest, ClosingTheWindowIsARequestForTheGame) {
  platform::setExitHook(throwQuit);
  sdl::pushQuit();
  int code = -1;
  try {
    platform::tickCount();
  } catch (const Quit& quit) {
    code = quit.code;
  }
  platform::setExitHook(nullptr);
  EXPECT_EQ(code, -1);
  EXPECT_TRUE(platform::closeRequested());
  platform::takeCloseRequest();
}

// A touchpad tap: press and release arrive in the same poll.
TEST_F(SdlBackendTest, AClickWithinOnePollIsSeen) {
  platform::readMouseState();
  sdl::pushMouseButton(320, 240, true);
  sdl::pushMouseButton(320, 240, false);
  EXPECT_EQ(platform::readMouseState().buttons, 1);
  EXPECT_EQ(platform::readMouseState().buttons, 0);
}

// Waits, as the game does, for the clock's next tick.
uint32_t nextTick() {
  const uint32_t now = platform::tickCount();
  while (platform::tickCount() == now) platform::idle();
  return platform::tickCount();
}

// The recording's lines but the late ones (a busy machine may add some).
std::string recordedEvents(const std::string& path) {
  std::ifstream file(path);
  std::string events;
  for (std::string line; std::getline(file, line);)
    if (line.find(" late ") == std::string::npos) events += line + "\n";
  return events;
}

// A recording stamps each key with the tick it reached the game at; so that
// a replay hands it over at the same point, input waits for the first poll
// of the next tick.
TEST_F(SdlBackendTest, WhileRecordingInputWaitsForTheNextTick) {
  startSdl(sdl::Options{.recording = true});
  platform::resetKeyboard();
  const std::string path = ::testing::TempDir() + "vellmor-sdl.rec";
  std::string error;
  ASSERT_TRUE(platform::startRecording(path, "9.9", 5, error)) << error;
  const uint32_t pushed = nextTick();
  sdl::pushKey(usageA, true);
  const bool waitingAtOnce = platform::keyWaiting();
  if (platform::tickCount() == pushed) {  // a slow machine may have passed the next tick meanwhile
    EXPECT_FALSE(waitingAtOnce) << "held within the tick";
  }
  const uint32_t delivered = waitingAtOnce ? platform::tickCount() : nextTick();
  EXPECT_TRUE(platform::keyWaiting()) << "delivered at the next tick's first poll";
  platform::finishRecording(0xabcdef01);
  EXPECT_EQ(recordedEvents(path), "# Vellmor recording: a headless script (see the README)\nversion 9.9\nseed 5\n" +
                                      std::to_string(delivered) + " press a\nend " + std::to_string(delivered) +
                                      " abcdef01\n");
  std::remove(path.c_str());
}

// A machine too busy to keep up: the game's clock jumps on to the real tick
// at the next poll, and the recording says at which, for the replay.
TEST_F(SdlBackendTest, ARecordingThatFellBehindSaysWhereTheClockJumped) {
  startSdl(sdl::Options{.recording = true});
  const std::string path = ::testing::TempDir() + "vellmor-late.rec";
  std::string error;
  ASSERT_TRUE(platform::startRecording(path, "9.9", 5, error)) << error;
  const uint32_t before = nextTick();
  std::this_thread::sleep_for(std::chrono::milliseconds(250));  // a stall of over four ticks, not a wait
  platform::pump();  // the poll that sees it; the ticks passed are handed on at the next
  const uint32_t after = platform::tickCount();
  EXPECT_GE(after, before + 4);
  platform::finishRecording(0);
  std::ifstream file(path);
  std::string line, late;
  while (std::getline(file, line))
    if (line.find(" late ") != std::string::npos) late = line;
  unsigned tick = 0, ticks = 0, poll = 0;
  ASSERT_EQ(std::sscanf(late.c_str(), "%u late %u poll %u", &tick, &ticks, &poll), 3) << late;
  EXPECT_EQ(tick, before);
  EXPECT_EQ(tick + ticks, after);
  std::remove(path.c_str());
}

// A replay drives the game by its events on its own clock; the player's keys
// are left alone.
TEST_F(SdlBackendTest, AReplayTakesItsEventsAndNotThePlayers) {
  startSdl(sdl::Options{.replay = true});
  platform::resetKeyboard();
  platform::clearScriptedEvents();
  platform::ScriptedEvent scripted;
  scripted.tick = platform::tickCount() + 1;
  scripted.scanCode = 16;  // Q
  platform::scheduleEvent(scripted);
  sdl::pushKey(usageA, true);
  platform::idle();  // a replay's clock moves on at the game's waits
  EXPECT_EQ(drainQueue(), std::vector<int>{'q'});
  platform::clearScriptedEvents();
}

// Starting the backend again while the sound plays swaps the sound device
// safely (the audio thread never sees a freed wave).
// A controller plugged in while the game runs steers and presses keys, and
// lets go of them when it is unplugged.
TEST_F(SdlBackendTest, AControllerIsTheKeyboardTheGameKnows) {
  ASSERT_TRUE(sdl::plugVirtualController());
  received.clear();
  platform::setKeyboardHandler(record);
  poll();                          // the controller arrives and is opened
  sdl::setVirtualButton(0, true);  // A
  poll();
  sdl::setVirtualButton(0, false);
  poll();
  sdl::setVirtualStick(30000, 0);
  poll();
  EXPECT_EQ(received, (std::vector<uint8_t>{57, 57 + 128, 224, 77}));
  received.clear();
  sdl::unplugVirtualController();
  poll();
  EXPECT_EQ(received, (std::vector<uint8_t>{224, 77 + 128})) << "let go when unplugged";
  platform::setKeyboardHandler(nullptr);
}

// The player's settings change the window at once: whole steps leave a
// black frame round the largest whole enlargement; fill uses the window.
TEST_F(SdlBackendTest, ThePicturesFitFollowsTheSettingAtOnce) {
  uint8_t palette[768] = {};
  palette[3 * 7 + 1] = 63;
  platform::writePalette(palette);
  std::memset(platform::screenSurface(), 7, platform::screenBytes);
  platform::hideMousePointer();
  sdl::resizeWindow(960, 600);
  for (const platform::PictureFit fit : {platform::PictureFit::wholeSteps, platform::PictureFit::fill}) {
    platform::HostSettings settings = platform::hostSettings();
    settings.fit = fit;
    platform::changeHostSettings(settings);
    platform::waitVerticalRetrace();
    platform::waitVerticalRetrace();
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(sdl::windowPixels(pixels, w, h));
    ASSERT_EQ(w, 960);
    const bool whole = fit == platform::PictureFit::wholeSteps;
    EXPECT_EQ(pixels[size_t(30 * w + 100)] & 0xFFFFFF, whole ? 0u : 0x00FF00u) << "above the 640 x 480 picture";
    EXPECT_EQ(pixels[size_t(300 * w + 480)] & 0xFFFFFF, 0x00FF00u) << "its middle";
  }
}

// Controllers turned off let go of what they hold and press nothing more;
// turned on again, the one plugged in steers again.
TEST_F(SdlBackendTest, ControllersTurnedOffAndOnAgain) {
  ASSERT_TRUE(sdl::plugVirtualController());
  received.clear();
  platform::setKeyboardHandler(record);
  auto controllers = [](bool on) {
    platform::HostSettings settings = platform::hostSettings();
    settings.controllers = on;
    platform::changeHostSettings(settings);
  };
  poll();
  sdl::setVirtualStick(30000, 0);
  poll();
  controllers(false);
  poll();
  sdl::setVirtualButton(0, true);
  poll();
  sdl::setVirtualButton(0, false);
  poll();
  EXPECT_EQ(received, (std::vector<uint8_t>{224, 77, 224, 77 + 128})) << "let go, then nothing";
  received.clear();
  controllers(true);
  poll();
  sdl::setVirtualButton(0, true);
  poll();
  EXPECT_EQ(received, (std::vector<uint8_t>{57})) << "A presses Space again";
  sdl::setVirtualButton(0, false);
  sdl::unplugVirtualController();
  poll();
  platform::setKeyboardHandler(nullptr);
}

TEST_F(SdlBackendTest, RestartingReplacesTheSoundSafely) {
  for (int i = 0; i < 3; ++i) {
    platform::speakerOn(440);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    startSdl();
    ASSERT_TRUE(platform::openDisplay());
  }
  platform::speakerOff();
}

}  // namespace
