#include <string>

#include "flow/fatalError.h"
#include "flow/startup.h"
#include "platform/display.h"
#include "platform/headless/headless.h"
#include "platform/host.h"
#include "support/gameData.h"
#include "support/headlessTest.h"
#include "world/worldState.h"

namespace {

class StartupTest : public HeadlessTest {
 protected:
  // Runs the whole program on a script of events; the exit code.
  static int run(const std::string& script, uint32_t seed = 1) {
    std::string error;
    EXPECT_TRUE(headless::loadScript(script, error)) << error;
    headless::setTickLimit(headless::lastScriptedTick() + 2000);
    return exitCodeOf([seed] { runVellmor(seed); });
  }
  static bool consoleEndsWith(const std::string& ending) {
    const std::string& out = console();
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
  for (const Case& c : cases) {
    headless::start();
    headless::captureConsole(true);
    headless::catchExits(true);
    c.prepare();
    EXPECT_EQ(run("2000 tap Enter\n"), 1) << c.what;
    EXPECT_FALSE(platform::displayOpen()) << c.what << ": back in text mode";
    const std::string expected = std::string(titleBanner) + "\n\n" + c.message + "\n\n";
    EXPECT_TRUE(consoleEndsWith(expected)) << c.what << ":\n" << console();
    EXPECT_NE(console().find("Loading..."), std::string::npos) << c.what;
  }
}

TEST_F(StartupTest, TooLittleMemoryStopsTheModulesStartingUp) {
  testData::writeGameFiles();
  platform::resetMemory(63999);
  EXPECT_EQ(run(""), 1);
  EXPECT_EQ(console(), "Graphics-Daemon Error: Insufficient memory.\n");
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
  EXPECT_TRUE(consoleEndsWith("Graphics Error #-2: Graphics hardware not detected\n"
                              "You must have a VGA to run this program\n"));
}

// Through the logo (a key cuts it short), the menu, a short walk, the quit
// question, the menu's Quit and the credits: exit 0, the banner last.
TEST_F(StartupTest, AGameFromStartToQuit) {
  testData::writeGameFiles();
  const int code = run(
      "20 tap Space\n"       // cut the logo short
      "+100 tap S\n"         // Start Game
      "+20 press Right\n"
      "+10 release Right\n"
      "+10 tap Esc\n"        // the quit question
      "+10 tap Y\n"
      "+40 tap Q\n"          // quit the menu
      "+10 tap Enter\n");    // cut the credits short
  EXPECT_EQ(code, 0) << console();
  EXPECT_GT(frameCounter, 30u) << "the game ran";
  EXPECT_GT(player.x, 2136) << "and the hero walked east";
  EXPECT_TRUE(consoleEndsWith(std::string(titleBanner) + "\n\n")) << console();
  EXPECT_FALSE(platform::displayOpen());
}

}  // namespace
