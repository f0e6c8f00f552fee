/*
 * Runs the whole program headlessly on scripted key events and checks how it ends. Broken or
 * missing data, too little memory or no display must end with exit code 1, back in text mode, with
 * the message after the title banner. A full game and each way of closing the window must end with
 * exit 0, with credits and the banner where the case expects them. The busy-machine test records
 * and replays a game in fresh process copies, each writing its result to a file the parent reads
 * back.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "flow/startup.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/headless/headless.h"
#include "platform/host.h"
#include "platform/recording.h"
#include "platform/scriptedClock.h"
#include "platform/scriptedInput.h"
#include "resources/fatalError.h"
#include "support/freshProcess.h"
#include "support/gameData.h"
#include "support/headlessTest.h"
#include "ui/scroller.h"
#include "world/savedGame.h"
#include "world/worldState.h"

namespace {

// The game's archive with member `index` changed.
template <typename Change>
void writeArchiveWith(size_t index, Change change) {
  auto members = testData::gameMembers();
  change(members[index].second);
  testData::writeFile("VELLMOR.IDF", testData::archive(members));
}

// The game's archive with the directory entry of member `index` pointing at
// `position`.
void writeArchiveMoving(size_t index, int32_t position) {
  testData::Bytes bytes = testData::archive(testData::gameMembers());
  // The directory's offset is the archive's first three bytes, little-endian: bytes 0x10, 0x02,
  // 0x00 give 0x0210 = 528.
  const size_t directory = size_t(bytes[0] | bytes[1] << 8 | bytes[2] << 16);
  // Entries are 20 bytes each, after two bytes at the directory's start, so member 6's entry
  // begins at directory + 122.
  uint8_t* entry = &bytes[directory + 2 + 20 * index];
  // The position goes into bytes 14 to 17 of the entry, low byte first; -100 is cast to 0xFFFFFF9C
  // and written as 9C FF FF FF.
  for (int i = 0; i < 4; ++i) entry[14 + i] = uint8_t(uint32_t(position) >> (8 * i));
  testData::writeFile("VELLMOR.IDF", bytes);
}

class StartupTest : public HeadlessTest {
 protected:
  // Runs the whole program on a script of events; the exit code.
  static int run(const std::string& script, uint32_t seed = 1) {
    std::string error;
    EXPECT_TRUE(headless::loadScript(script, error)) << error;
    // The limit of 2000 ticks past the last scripted event stops a program that never exits
    // instead of hanging the test.
    headless::setTickLimit(platform::lastScriptedTick() + 2000);
    return exitCodeOf([seed] { runVellmor(seed); });
  }
  static bool consoleEndsWith(const std::string& ending) {
    const std::string& out = console();
    // The size check comes first because compare with a start position past the string's end
    // throws std::out_of_range.
    return out.size() >= ending.size() && out.compare(out.size() - ending.size(), ending.size(), ending) == 0;
  }
};

TEST_F(StartupTest, FailuresEndWithTheirMessageAndExitCodeOne) {
  struct Case {
    const char* what;
    void (*prepare)();
    const char* message;
  } cases[] = {
      {"no archive", [] {}, "Error opening file \"VELLMOR.IDF\"!"},
      {"not an archive",
       [] {
         testData::Bytes bytes = testData::archive(testData::gameMembers());
         // One byte of the archive is overwritten, and this case expects the same opening error as
         // a missing file.
         bytes[6] = 'X';
         testData::writeFile("VELLMOR.IDF", bytes);
       },
       "Error opening file \"VELLMOR.IDF\"!"},
      {"a member missing",
       [] {
         auto members = testData::gameMembers();
         members.erase(members.begin() + 6);  // MAP.MAP
         testData::writeFile("VELLMOR.IDF", testData::archive(members));
       },
       "Error reading \"MAP.MAP\" from \"VELLMOR.IDF\"!"},
      {"a font cut to 16 bytes", [] { writeArchiveWith(0, [](testData::Bytes& b) { b.resize(16); }); },
       "Error reading \"FONT1.FNT\" from \"VELLMOR.IDF\"!"},
      {"an empty palette", [] { writeArchiveWith(5, [](testData::Bytes& b) { b.clear(); }); },
       "Error reading \"DEFAULT.PAL\" from \"VELLMOR.IDF\"!"},
      {"a map of 100 bytes", [] { writeArchiveWith(6, [](testData::Bytes& b) { b.resize(100); }); },
       "Error reading \"MAP.MAP\" from \"VELLMOR.IDF\"!"},
      {"a logo cut short", [] { writeArchiveWith(8, [](testData::Bytes& b) { b.resize(63999); }); },
       "Error reading \"TARVO.IMG\" from \"VELLMOR.IDF\"!"},
      {"a font beyond the end of the file", [] { writeArchiveMoving(1, 0x00FFFFFF); },
       "Error reading \"FONT2.FNT\" from \"VELLMOR.IDF\"!"},
      {"a map at a negative position", [] { writeArchiveMoving(6, -100); },
       "Error reading \"MAP.MAP\" from \"VELLMOR.IDF\"!"},
      {"the credits at 2^31 - 1", [] { writeArchiveMoving(9, 0x7FFFFFFF); },
       "Error reading \"CREDITS.SCR\" from \"VELLMOR.IDF\"!"},
      {"images cut short",
       [] {
         testData::writeGameFiles();
         testData::writeFile("VELLMOR.IMG", testData::images(206));
       },
       "Could not load image, abnormal end of file encountered."},
      {"no images",
       [] {
         testData::writeGameFiles();
         std::remove("VELLMOR.IMG");
       },
       "Could not open file \"VELLMOR.IMG\"!"},
  };
  // Each case restarts the platform and turns on console capture and exit catching before
  // preparing its files, so one case's console and exit do not leak into the next.
  for (const Case& c : cases) {
    headless::start();
    headless::captureConsole(true);
    headless::catchExits(true);
    c.prepare();
    EXPECT_EQ(run("2000 tap Enter\n"), 1) << c.what;
    EXPECT_FALSE(platform::displayOpen()) << c.what << ": back in text mode";
    // The message must come last, between blank lines and after the banner, with nothing printed
    // after it.
    const std::string expected = std::string(titleBanner) + "\n\n" + c.message + "\n\n";
    EXPECT_TRUE(consoleEndsWith(expected)) << c.what << ":\n" << console();
    // The loading line shows that each failure happened after loading had begun.
    EXPECT_NE(console().find("Loading..."), std::string::npos) << c.what;
  }
}

TEST_F(StartupTest, TooLittleMemoryStopsTheModulesStartingUp) {
  testData::writeGameFiles();
  // 63999 is not enough for the graphics module. The second limit, 65535 + 65534 = 131069, gets
  // past graphics but not the scroller.
  platform::resetMemory(63999);
  EXPECT_EQ(run(""), 1);
  EXPECT_EQ(console(), "Graphics-Daemon Error: Insufficient memory.\n");
  // The platform restarts so the second console holds only the scroller's message.
  headless::start();
  headless::captureConsole(true);
  headless::catchExits(true);
  platform::resetMemory(65535 + 65534);
  EXPECT_EQ(run(""), 1);
  EXPECT_EQ(console(), "Scroller-Daemon Error: Insufficient memory.\n");
}

TEST_F(StartupTest, NoDisplayEndsWithTheVgaMessage) {
  testData::writeGameFiles();
  headless::setDisplayAvailable(false);
  EXPECT_EQ(run(""), 1);
  EXPECT_TRUE(
      consoleEndsWith("Graphics Error #-2: Graphics hardware not detected\n"
                      "You must have a VGA to run this program\n"));
}

// Through the logo (a key cuts it short), the menu, a short walk, the quit
// question, the menu's Quit and the credits: exit 0, the banner last.
TEST_F(StartupTest, AGameFromStartToQuit) {
  testData::writeGameFiles();
  const int code =
      run("20 tap Space\n"  // cut the logo short
          "+100 tap S\n"    // Start Game
          "+20 press Right\n"
          "+10 release Right\n"
          "+10 tap Esc\n"  // the quit question
          "+10 tap Y\n"
          "+40 tap Q\n"        // quit the menu
          "+10 tap Enter\n");  // cut the credits short
  EXPECT_EQ(code, 0) << console();
  EXPECT_GT(frameCounter, 30u) << "the game ran";
  EXPECT_GT(player.x, 2136) << "and the hero walked east";
  EXPECT_TRUE(consoleEndsWith(std::string(titleBanner) + "\n\n")) << console();
  EXPECT_NE(console().find("Loading...\n"), std::string::npos) << "the loading line ends once loaded:\n" << console();
  EXPECT_FALSE(platform::displayOpen());
}

// Closing the window: play asks the quit question (a game is never lost by
// a stray click), the menu and the dialogs leave the normal way, and a second
// close while the question is open ends the program at once.
TEST_F(StartupTest, ClosingTheWindow) {
  const std::string toPlay = "20 tap Space\n+100 tap S\n+20 press Right\n+10 release Right\n";
  struct Case {
    const char* what;
    std::string script;
    bool creditsRolled;
    bool saved;
  } cases[] = {
      {"in the menu", "20 tap Space\n+100 close\n+60 tap Enter\n", true, false},
      {"in play, then yes", toPlay + "+10 close\n+10 tap Y\n+60 tap Enter\n", true, false},
      {"in play, then no: play goes on",
       toPlay + "+10 close\n+10 tap N\n+10 tap S\n+10 tap Y\n+10 tap Esc\n+10 tap Y\n"
                "+40 tap Q\n+10 tap Enter\n",
       true, true},
      {"twice", toPlay + "+10 close\n+10 close\n", false, false},
      {"during the save question", toPlay + "+10 tap S\n+10 close\n+10 tap Y\n+60 tap Enter\n", true, false},
      {"in the instructions", toPlay + "+10 tap F4\n+10 close\n+10 tap Y\n+60 tap Enter\n", true, false},
  };
  for (const Case& c : cases) {
    headless::start();
    headless::captureConsole(true);
    headless::catchExits(true);
    // The save file is removed first, so `saved` reflects only this case's run.
    std::remove("VELLMOR.SAV");
    testData::writeGameFiles();
    EXPECT_EQ(run(c.script), 0) << c.what << "\n" << console();
    // A scroll position above zero is the sign that the credits ran.
    EXPECT_EQ(scrollPosition() > 0, c.creditsRolled) << c.what;
    EXPECT_EQ(consoleEndsWith(std::string(titleBanner) + "\n\n"), c.creditsRolled) << c.what << "\n" << console();
    EXPECT_EQ(std::ifstream("VELLMOR.SAV").good(), c.saved) << c.what;
    EXPECT_FALSE(platform::displayOpen()) << c.what;
  }
}

// A machine that stalls now and then, for a tick and a half, as a busy one
// does: the real clock the recording keeps up with.
struct BusyMachine {
  uint64_t real = 0;
  unsigned polls = 0;
};
BusyMachine busy;
uint64_t busyClock() {
  // The busy clock never falls behind the scripted clock. Once a stall has pushed it ahead, it
  // stays ahead until the scripted time catches up.
  busy.real = std::max(busy.real, platform::scriptedNow());
  // Every 997th poll jumps 1.5 ticks (3 * timerCyclesPerTick / 2, in integer arithmetic), so the
  // game sees itself late and skips frames.
  if (++busy.polls % 997 == 0) busy.real += 3 * platform::timerCyclesPerTick / 2;
  return busy.real;
}

// How a run ended.
struct RunEnd {
  uint32_t checksum = 0, tick = 0, frames = 0;
};

// The fresh copy's parts: "record", or "replay <file>".
void playPart(const std::string& part) {
  // The seed 7 matches the one given to startRecording. A replay takes its seed from the
  // recording's header instead.
  uint32_t seed = 7;
  if (part == "record") {
    platform::keepUpWith(busyClock);
    std::string error;
    ASSERT_TRUE(platform::startRecording("busy.rec", "1", 7, error)) << error;
    // The parent wrote play.keys in its own folder; the fresh copy copies it into its current
    // directory before loading it as the script.
    std::filesystem::copy_file(freshCopyFolder() + "/play.keys", "play.keys");
    std::ifstream file("play.keys");
    const std::string play((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(headless::loadScript(play, error)) << error;
    headless::setTickLimit(platform::lastScriptedTick() + 2000);
  } else {
    headless::Recording header;
    std::string error;
    std::filesystem::copy_file(freshCopyFolder() + "/" + part.substr(7), "game.rec");
    ASSERT_TRUE(headless::loadRecordingFile("game.rec", "1", header, error)) << error;
    headless::setTickLimit(platform::lastScriptedTick() + 2000);
    seed = header.seed;
  }
  testData::writeGameFiles();
  try {
    runVellmor(seed);
  } catch (const headless::ProgramExit&) {}
  platform::finishRecording(savedGameChecksum());
  if (part == "record") std::filesystem::copy_file("busy.rec", freshCopyFolder() + "/busy.rec");
  // The file holds checksum, tick and frame count, separated by spaces; runFresh reads them back
  // in the same order. The tick is the scripted time in whole ticks.
  std::ofstream(freshCopyFolder() + "/run-end")
      << savedGameChecksum() << " " << uint32_t(platform::scriptedNow() / platform::timerCyclesPerTick) << " "
      << frameCounter;
}

RunEnd runFresh(const std::string& part) {
  EXPECT_TRUE(runInFreshCopy(part)) << part;
  RunEnd end;
  // If the file is missing or short, the unread fields stay 0.
  std::ifstream("run-end") >> end.checksum >> end.tick >> end.frames;
  std::remove("run-end");
  return end;
}

// The frames a busy machine skipped while recording are skipped by the
// replay too: it ends at the same tick, in the same state.
TEST_F(StartupTest, AGameRecordedOnABusyMachineReplaysExactly) {
  // Inside a fresh copy the test runs only the part it was started for, then returns.
  if (inFreshCopy()) return playPart(freshCopyPart());
  std::ofstream("play.keys") << "20 tap Space\n+100 tap S\n+20 press Right\n+60 release Right\n+5 press Down\n"
                                "+40 release Down\n+10 tap Esc\n+10 tap Y\n+40 tap Q\n+10 tap Enter\n";
  const RunEnd recorded = runFresh("record");
  std::ifstream file("busy.rec");
  const std::string recording((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The "\nend " line shows the recording was finished. " late " lines show that the busy clock's
  // stalls were recorded.
  ASSERT_NE(recording.find("\nend "), std::string::npos) << recording;
  EXPECT_NE(recording.find(" late "), std::string::npos) << recording;

  const RunEnd replayed = runFresh("replay busy.rec");
  EXPECT_EQ(replayed.checksum, recorded.checksum);
  EXPECT_EQ(replayed.tick, recorded.tick);
  EXPECT_EQ(replayed.frames, recorded.frames);

  // Without its late lines the replay runs the frames the machine skipped.
  std::string onTime;
  std::istringstream lines(recording);
  // Every line containing " late " is dropped and the rest are kept. The replay then cannot skip
  // the frames the busy machine skipped, so its frame count must differ from the recorded one.
  for (std::string line; std::getline(lines, line);)
    if (line.find(" late ") == std::string::npos) onTime += line + "\n";
  std::ofstream("on-time.rec") << onTime;
  EXPECT_NE(runFresh("replay on-time.rec").frames, recorded.frames);
}

}  // namespace
