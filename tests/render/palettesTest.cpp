/*
 * Tests palette fades, tick waits, the logo sequence and the menu palette against the headless
 * clock and display. SetUp resets the tick state and installs a tick handler that stores the
 * displayed palette as each tick ends. shown() thus holds one palette per tick, and its length
 * counts the steps a fade took. writeArchive builds the game archive that the logo tests open
 * before loadLogo and showLogo read its members. Keys scheduled for given ticks show how each wait
 * or fade ends early.
 */
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "render/palettes.h"
#include "resources/archive.h"
#include "resources/formatting.h"
#include "resources/pacing.h"
#include "support/headlessTest.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Member {
  std::string name;
  Bytes bytes;
};

// An archive with the members one after the other and the directory last.
void writeArchive(const char* fileName, const std::vector<Member>& members) {
  // An 8-byte header comes first, and the members start right after it at offset 8. Bytes 0..3
  // receive the directory's offset once it is known.
  Bytes file(8);
  Bytes directory = {uint8_t(members.size()), uint8_t(members.size() >> 8)};
  for (const Member& m : members) {
    // Each directory entry is 20 bytes: the name length at 0, the name from 1 (so a name must fit
    // in 13 bytes), the member's offset little-endian at 14..17 and its 16-bit size at 18..19.
    Bytes entry(20);
    entry[0] = uint8_t(m.name.size());
    std::memcpy(entry.data() + 1, m.name.data(), m.name.size());
    const uint32_t at = uint32_t(file.size());
    for (int i = 0; i < 4; ++i) entry[14 + i] = uint8_t(at >> 8 * i);
    entry[18] = uint8_t(m.bytes.size());
    entry[19] = uint8_t(m.bytes.size() >> 8);
    directory.insert(directory.end(), entry.begin(), entry.end());
    file.insert(file.end(), m.bytes.begin(), m.bytes.end());
  }
  const uint32_t at = uint32_t(file.size());
  for (int i = 0; i < 4; ++i) file[i] = uint8_t(at >> 8 * i);
  file[4] = 3;
  std::memcpy(file.data() + 5, "IDF", 3);
  // The directory goes last, led by its 16-bit member count.
  file.insert(file.end(), directory.begin(), directory.end());
  std::ofstream(fileName, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
}

Bytes displayed() { return Bytes(platform::displayPalette(), platform::displayPalette() + 768); }
Bytes bytesOf(const Palette& palette) { return Bytes(palette.rgb, palette.rgb + 768); }

class PalettesTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    lastTick = 0;  // the clock is at tick 0: the first wait takes a whole tick
    quitRequested = 0;
    shown().clear();
    platform::setTickHandler(recordPalette);
  }
  // What the display showed during each tick, taken as the tick ends.
  static std::vector<Bytes>& shown() {
    // A function-local static lets the capture-less tick handler reach the stored palettes.
    static std::vector<Bytes> palettes;
    return palettes;
  }
  static void recordPalette() { shown().push_back(displayed()); }
  static uint32_t ticks() { return platform::tickCount(); }
  static void pressA(uint32_t tick) { headless::scheduleKey(tick, 30, false, false); }
};

TEST_F(PalettesTest, FadesStepThroughRoundedComponentsTiesToEven) {
  struct Case {
    int component;
    uint8_t value;
    std::vector<int> in, out;
  } cases[] = {
      {0, 2, {0, 0, 1, 2, 2}, {2, 2, 2, 1, 1, 1, 1, 1, 0, 0, 0}},
      {301, 6, {0, 2, 3, 4, 6}, {6, 5, 5, 4, 4, 3, 2, 2, 1, 1, 0}},
      {555, 25, {0, 6, 12, 19, 25}, {25, 22, 20, 18, 15, 12, 10, 8, 5, 2, 0}},
      {767, 63, {0, 16, 32, 47, 63}, {63, 57, 50, 44, 38, 32, 25, 19, 13, 6, 0}},
  };
  fadePalette = Palette{};
  // The four components sit at both ends of the palette and in between; all others are 0.
  for (const Case& c : cases) fadePalette.rgb[c.component] = c.value;

  quitRequested = 1;  // a fade clears the flag before it starts
  fadeIn();
  // Five steps of one tick each, ending on the full palette.
  ASSERT_EQ(shown().size(), 5u);
  EXPECT_EQ(ticks(), 5u);
  EXPECT_EQ(displayed(), bytesOf(fadePalette));
  for (const Case& c : cases)
    for (size_t i = 0; i < c.in.size(); ++i) EXPECT_EQ(shown()[i][c.component], c.in[i]) << c.value << " step " << i;

  shown().clear();
  fadeOut();
  ASSERT_EQ(shown().size(), 11u);
  // Eleven more steps bring the clock to 5 + 11 = 16.
  EXPECT_EQ(ticks(), 16u);
  EXPECT_EQ(displayed(), Bytes(768, 0));
  for (const Case& c : cases)
    for (size_t n = 0; n < c.out.size(); ++n) EXPECT_EQ(shown()[n][c.component], c.out[n]) << c.value << " step " << n;
}

TEST_F(PalettesTest, AKeyEndsAFadeAfterItsStepAndIsThrownAway) {
  std::memset(fadePalette.rgb, 40, 768);
  // The key arrives at tick 2, so the fade-in stops after two steps, still sets the full palette,
  // and takes the key.
  pressA(2);
  fadeIn();
  EXPECT_EQ(shown().size(), 2u);
  EXPECT_EQ(ticks(), 2u);
  EXPECT_EQ(displayed(), bytesOf(fadePalette)) << "a cut fade-in still ends on the full palette";
  EXPECT_FALSE(platform::keyWaiting());

  // The clock is at 2, so the fade-out runs until tick 5, ends black, and also takes the key.
  pressA(5);
  fadeOut();
  EXPECT_EQ(ticks(), 5u);
  EXPECT_EQ(displayed(), Bytes(768, 0));
  EXPECT_FALSE(platform::keyWaiting());
}

TEST_F(PalettesTest, QuitRequestedDuringAFadeEndsIt) {
  std::memset(fadePalette.rgb, 40, 768);
  // The flag goes up after the third stored tick. The fade-out stops there and still ends black.
  platform::setTickHandler([] {
    recordPalette();
    if (shown().size() == 3) quitRequested = 1;
  });
  fadeOut();
  EXPECT_EQ(shown().size(), 3u);
  EXPECT_EQ(displayed(), Bytes(768, 0));
}

TEST_F(PalettesTest, WaitTickWaitsForAChangeSinceThePreviousWait) {
  constexpr int atTheStart = -1;  // lastTick holds the tick the case starts at
  struct Case {
    const char* what;
    uint32_t passing;  // ticks that pass before the call
    int previous;      // lastTick
    bool key;
    uint32_t waited;
  } cases[] = {
      {"no tick since the last wait: one tick", 0, atTheStart, false, 1},
      {"ticks passed since: at once", 40, atTheStart, false, 0},
      {"only the low byte counts: 256 later looks the same", 256, atTheStart, false, 1},
      {"a key waiting: at once", 0, atTheStart, true, 0},
      {"a value no low byte has: at once", 0, 300, false, 0},
  };
  for (const Case& c : cases) {
    const uint32_t start = ticks();
    if (c.key) pressA(start);
    headless::advanceTicks(c.passing);
    // lastTick holds a low byte, which waitTick compares with the low byte of the tick count.
    // After 40 ticks they differ, so it returns at once; after 256 they match, so it waits a tick.
    // No low byte equals 300.
    lastTick = uint16_t(c.previous == atTheStart ? start & 0xFF : uint32_t(c.previous));
    waitTick();
    EXPECT_EQ(ticks(), start + c.passing + c.waited) << c.what;
    EXPECT_EQ(lastTick, ticks() & 0xFF) << c.what;
    EXPECT_EQ(platform::keyWaiting(), c.key) << c.what << ": the key is not taken";
    // Removes the key left by the key case before the next case runs.
    flushKeys();
  }
}

TEST_F(PalettesTest, WaitTicksEmptiesTheQueueThenWaitsNPlusOneTicks) {
  pressA(0);
  headless::advanceTicks(0);
  // With -1 it flushes the key and waits -1 + 1 = 0 ticks.
  waitTicks(-1);
  EXPECT_FALSE(platform::keyWaiting());
  EXPECT_EQ(ticks(), 0u);

  pressA(1);  // a key before the call is emptied away...
  headless::advanceTicks(1);
  // lastTick equals the current low byte, so each of the 3 + 1 waits takes a full tick: 1 + 4 = 5.
  lastTick = 1;
  waitTicks(3);
  EXPECT_EQ(ticks(), 5u);

  pressA(10);  // ...one during the waits ends them all and stays
  // The key at tick 10 ends all 101 waits there and is left in the queue.
  waitTicks(100);
  EXPECT_EQ(ticks(), 10u);
  EXPECT_TRUE(platform::keyWaiting());
}

class LogoTest : public PalettesTest {
 protected:
  void SetUp() override {
    PalettesTest::SetUp();
    logoColours.resize(768);
    // The logo colours stay within 0..63 and the picture bytes vary, so copies can be compared
    // byte for byte. The screen at 0xEE and a palette of 9s show what loadLogo overwrites.
    for (int i = 0; i < 768; ++i) logoColours[i] = uint8_t(i * 5 % 64);
    picture.resize(64000);
    for (int i = 0; i < 64000; ++i) picture[i] = uint8_t(i * 13 + i / 320);
    std::memset(platform::screenSurface(), 0xEE, 64000);
    std::memset(workingPalette.rgb, 9, 768);
    setPalette(workingPalette);
  }
  void TearDown() override {
    // The archive that openLogoArchive opened is closed before the base teardown runs.
    closeArchive(gameArchive);
    PalettesTest::TearDown();
  }
  void openLogoArchive(const std::vector<Member>& members) {
    writeArchive("VELLMOR.IDF", members);
    openArchive(gameArchive, "VELLMOR.IDF");
    ASSERT_EQ(archiveStatus, 0);
  }
  Bytes logoColours, picture;
};

TEST_F(LogoTest, LoadLogoPutsThePictureBehindBlackAndKeepsItsColours) {
  openLogoArchive({{"DEFAULT.PAL", Bytes(768, 1)}, {"TARVO.PAL", logoColours}, {"TARVO.IMG", picture}});
  screen = nullptr;  // the logo makes the screen the frame buffer module's target again
  // loadLogo takes no ticks. It puts the picture on the screen while the display and working
  // palette are black, and keeps the logo colours in fadePalette for the fade-in.
  loadLogo();
  EXPECT_EQ(screen, platform::screenSurface());
  EXPECT_EQ(std::memcmp(platform::screenSurface(), picture.data(), 64000), 0);
  EXPECT_EQ(displayed(), Bytes(768, 0));
  EXPECT_EQ(bytesOf(workingPalette), Bytes(768, 0));
  EXPECT_EQ(bytesOf(fadePalette), logoColours);
  EXPECT_EQ(ticks(), 0u);
}

TEST_F(LogoTest, LoadLogoWithoutItsMembersLeavesAClearedScreenAndABlackLogo) {
  std::memset(fadePalette.rgb, 33, 768);
  openLogoArchive({{"DEFAULT.PAL", Bytes(768, 1)}});
  // With neither logo member in the archive, the screen is zeroed and fadePalette is black.
  loadLogo();
  EXPECT_EQ(std::memcmp(platform::screenSurface(), Bytes(64000, 0).data(), 64000), 0);
  EXPECT_EQ(bytesOf(fadePalette), Bytes(768, 0));
  EXPECT_EQ(displayed(), Bytes(768, 0));
}

TEST_F(LogoTest, ShowLogoFadesInHoldsFadesOutAndEndsOnTheDefaultPalette) {
  struct Case {
    const char* what;
    uint32_t keyTick;  // 0: no key
    uint32_t endTick;
  } cases[] = {
      {"untouched: 5 + 547 + 11 ticks", 0, 563},
      {"a key ends the hold, then a full fade-out", 100, 111},
  };
  // The default palette differs from the logo colours, so the final state shows which palette was
  // put up.
  for (int i = 0; i < 768; ++i) defaultPalette.rgb[i] = uint8_t(63 - i % 64);
  openLogoArchive({{"TARVO.PAL", logoColours}, {"TARVO.IMG", picture}});
  for (const Case& c : cases) {
    const uint32_t start = ticks();
    // Matching lastTick to the clock makes the first wait of each case take a whole tick.
    lastTick = uint16_t(start & 0xFF);
    shown().clear();
    loadLogo();
    // keyTick is counted from the case's start. A key at 100 lands in the hold, after the 5-tick
    // fade-in, so the run takes 100 + 11 ticks.
    if (c.keyTick) pressA(start + c.keyTick);
    showLogo();
    EXPECT_EQ(ticks() - start, c.endTick) << c.what;
    ASSERT_GE(shown().size(), 100u) << c.what;
    EXPECT_EQ(shown()[50], logoColours) << c.what << ": the logo in full during the hold";
    // The first fade-out step comes 11 ticks before the end and still shows the logo in full.
    EXPECT_EQ(shown()[ticks() - start - 11], logoColours) << c.what << ": the fade-out starts full";
    EXPECT_EQ(displayed(), bytesOf(defaultPalette)) << c.what;
    EXPECT_EQ(bytesOf(workingPalette), bytesOf(defaultPalette)) << c.what;
    EXPECT_EQ(std::memcmp(platform::screenSurface(), Bytes(64000, 0).data(), 64000), 0) << c.what;
    EXPECT_FALSE(platform::keyWaiting()) << c.what;
    EXPECT_EQ(quitRequested, 0) << c.what;
  }
}

TEST_F(PalettesTest, MenuPaletteDarkensTheUpperHalfToTwoThirds) {
  struct Case {
    uint8_t value, darker;
  } cases[] = {{63, 42}, {1, 1}, {2, 1}, {3, 2}, {0, 0}, {4, 3}, {5, 3}, {30, 20}};
  std::memset(defaultPalette.rgb, 7, 384);
  std::memset(defaultPalette.rgb + 384, 55, 384);  // replaced, not darkened
  int component = 0;
  for (const Case& c : cases) {
    defaultPalette.rgb[component] = c.value;
    component += 47;  // spread over red, green and blue of many entries
  }
  makeMenuPalette();
  component = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(workingPalette.rgb[component + 384], c.darker) << int(c.value);
    component += 47;
  }
  EXPECT_EQ(workingPalette.rgb[384 + 1], 5) << "7 at two thirds";
  // The lower 128 entries stay exactly as in the default palette.
  EXPECT_EQ(Bytes(workingPalette.rgb, workingPalette.rgb + 384), Bytes(defaultPalette.rgb, defaultPalette.rgb + 384));
  // makeMenuPalette also puts its result on the display.
  EXPECT_EQ(displayed(), bytesOf(workingPalette));
}

}  // namespace
