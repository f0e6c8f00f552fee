#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "flow/flowFixtures.h"
#include "flow/gameLoop.h"
#include "flow/mainMenu.h"
#include "flow/playerSettings.h"
#include "flow/runSettings.h"
#include "flow/settingsFile.h"
#include "input/sound.h"
#include "platform/files.h"
#include "platform/hostSettings.h"
#include "platform/present.h"
#include "world/worldState.h"

namespace {

using platform::PictureFit;

std::string fileText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

PlayerSettings readBack(const std::string& text) {
  PlayerSettings settings;
  EXPECT_TRUE(readSettingsText(text, settings).empty()) << text;
  return settings;
}

TEST(SettingsFile, ReadsEverySettingOverTheDefaults) {
  const PlayerSettings s = readBack(
      "# a comment\n\n   # an indented one\nvolume = 30\nspeaker=raw\n  sound =  off  \nfullscreen = on\r\n"
      "window = 1280x800\npicture = whole-steps\nscreenshot-scale = 4\ncontroller = off\nkey-drop = d\n"
      "key-north = W\nvolume = 35\n");
  EXPECT_EQ(s.host.volume, 35) << "a name given twice takes its last value";
  EXPECT_TRUE(s.host.rawSpeaker);
  EXPECT_FALSE(s.host.soundOn);
  EXPECT_TRUE(s.host.fullscreen);
  EXPECT_EQ(s.host.windowWidth, 1280);
  EXPECT_EQ(s.host.windowHeight, 800);
  EXPECT_EQ(s.host.fit, PictureFit::wholeSteps);
  EXPECT_EQ(s.host.screenshotScale, 4);
  EXPECT_FALSE(s.host.controllers);
  EXPECT_EQ(s.keys.key[dropAction], 32);
  EXPECT_EQ(s.keys.key[northAction], 17);
  EXPECT_EQ(s.keys.key[southAction], defaultPlayKeys().key[southAction]);
}

// Each bad line is reported with its number and its reason, and left out:
// the setting keeps its value and the lines after it still count.
TEST(SettingsFile, ABadLineIsReportedByNumberAndLeftOut) {
  struct Case {
    const char* line;
    const char* says;
  } cases[] = {
      {"volume = 101", "volume takes a whole number from 0 to 100, not '101'"},
      {"volume = -1", "not '-1'"},
      {"volume = loud", "not 'loud'"},
      {"volume = 99999999999", "not '99999999999'"},
      {"speaker = paper", "speaker takes cone or raw"},
      {"sound = 1", "sound takes on or off"},
      {"window = 100x100", "window takes a width and a height"},
      {"window = 960", "window takes"},
      {"window = x720", "window takes"},
      {"picture = stretch", "picture takes fill or whole-steps"},
      {"screenshot-scale = 9", "screenshot-scale takes a whole number from 1 to 8"},
      {"controller = yes", "controller takes on or off"},
      {"Volume = 20", "unknown setting 'Volume'"},
      {"colour = red", "unknown setting 'colour'"},
      {"just some words", "not a setting (name = value)"},
      {"key-jump = J", "no key of play is called 'key-jump'"},
      {"key-drop = Banana", "key-drop: no key is called 'Banana'"},
      {"key-drop = Esc", "key-drop: Esc is not for binding"},
      {"key-drop = F11", "is not for binding"},
      {"key-drop = F12", "is not for binding"},
      {"key-drop = CapsLock", "is not for binding"},
      {"key-drop = S", "key-drop: S is already key-save"},
  };
  for (const Case& c : cases) {
    PlayerSettings s;
    const std::string text = std::string("# first\nvolume = 40\n") + c.line + "\ncontroller = off\n";
    const std::vector<SettingsProblem> problems = readSettingsText(text, s);
    ASSERT_EQ(problems.size(), 1u) << c.line;
    EXPECT_EQ(problems[0].line, 3) << c.line;
    EXPECT_NE(problems[0].message.find(c.says), std::string::npos) << c.line << ": " << problems[0].message;
    EXPECT_FALSE(s.host.controllers) << "the line after a bad one still counts: " << c.line;
    EXPECT_EQ(s.host.windowWidth, 960) << c.line;
    EXPECT_EQ(s.keys, defaultPlayKeys()) << c.line;
    if (std::string(c.line).rfind("volume", 0) == 0) {
      EXPECT_EQ(s.host.volume, 40) << c.line;
    }
  }
}

// The file the game writes reads back as the settings it was written from,
// keys swapped between two actions included (read one line at a time over
// the defaults, the first would be taken for a conflict).
TEST(SettingsFile, WhatTheGameWritesReadsBackTheSame) {
  PlayerSettings s;
  s.host = platform::HostSettings{.volume = 0,
                                  .rawSpeaker = true,
                                  .soundOn = false,
                                  .fullscreen = true,
                                  .windowWidth = 1000,
                                  .windowHeight = 700,
                                  .fit = PictureFit::wholeSteps,
                                  .screenshotScale = 8,
                                  .controllers = false};
  std::swap(s.keys.key[northAction], s.keys.key[southAction]);
  std::swap(s.keys.key[saveAction], s.keys.key[loadAction]);
  s.keys.key[dropAction] = 44;  // Z
  const std::string text = settingsText(s);
  EXPECT_EQ(readBack(text), s) << text;
  EXPECT_NE(text.find("key-north = Down\n"), std::string::npos) << text;
  EXPECT_NE(text.find("key-drop = Z\n"), std::string::npos) << text;
  EXPECT_EQ(readBack(settingsText(PlayerSettings{})), PlayerSettings{});

  // North loses its key to Drop while its own line is refused: it has none,
  // and says so.
  PlayerSettings lost;
  EXPECT_EQ(readSettingsText("key-north = S\nkey-drop = Up\n", lost).size(), 1u);
  EXPECT_EQ(lost.keys.key[northAction], 0);
  EXPECT_NE(settingsText(lost).find("key-north = none\n"), std::string::npos);
  EXPECT_EQ(readBack(settingsText(lost)), lost);
}

TEST(SettingsFile, TheFileLivesInTheConfigFolder) {
  EXPECT_EQ(defaultSettingsPath("/x/conf", "/home/a"), "/x/conf/vellmor/vellmor.conf");
  EXPECT_EQ(defaultSettingsPath("", "/home/a"), "/home/a/.config/vellmor/vellmor.conf");
  EXPECT_EQ(defaultSettingsPath("relative", "/home/a"), "/home/a/.config/vellmor/vellmor.conf");
  EXPECT_EQ(defaultSettingsPath("", ""), "");
}

class SettingsTest : public StartedGameTest {
 protected:
  std::string conf() const { return (std::filesystem::current_path() / "conf" / "vellmor.conf").string(); }
  static bool runWith(std::vector<const char*> args, RunSettings& run) {
    args.insert(args.begin(), "vellmor");
    std::string error;
    const bool read = readRunSettings(int(args.size()), args.data(), "/nowhere-xdg", "/nowhere-home", run, error);
    EXPECT_TRUE(error.empty()) << error;
    return read;
  }
};

// The command line wins for its run and is never written back; what the
// player changes during the run is.
TEST_F(SettingsTest, TheCommandLineWinsForOneRunAndIsNotKept) {
  std::filesystem::create_directories("conf");
  writeText(conf(), "volume = 20\nfullscreen = on\nwindow = 1280x960\nspeaker = cone\nkey-drop = D\n");
  RunSettings run;
  ASSERT_TRUE(runWith({"--config", conf().c_str(), "--volume", "80", "--scale", "2", "--speaker", "raw"}, run));
  EXPECT_EQ(run.file, conf());
  EXPECT_EQ(run.inEffect.host.volume, 80);
  EXPECT_EQ(run.inEffect.host.windowWidth, 640);
  EXPECT_EQ(run.inEffect.host.windowHeight, 480);
  EXPECT_TRUE(run.inEffect.host.rawSpeaker);
  EXPECT_TRUE(run.inEffect.host.fullscreen) << "the file's, where the command line says nothing";
  EXPECT_EQ(run.inEffect.keys.key[dropAction], 32);
  EXPECT_EQ(run.kept.host.volume, 20);
  EXPECT_EQ(run.options.settings.volume, 80);

  startPlayerSettings(run.file, run.kept, run.inEffect);
  EXPECT_EQ(platform::hostSettings().volume, 80);
  PlayerSettings next = settingsInEffect();
  next.host.controllers = false;
  changePlayerSettings(next);
  const PlayerSettings written = readBack(fileText(conf()));
  EXPECT_FALSE(written.host.controllers);
  EXPECT_EQ(written.host.volume, 20);
  EXPECT_EQ(written.host.windowWidth, 1280);
  EXPECT_FALSE(written.host.rawSpeaker);
  EXPECT_EQ(written.keys.key[dropAction], 32);

  next.host.volume = 60;  // the player's own change of an overridden setting is kept
  changePlayerSettings(next);
  EXPECT_EQ(readBack(fileText(conf())).host.volume, 60);
  startPlayerSettings("", {}, {});
}

TEST_F(SettingsTest, WhichFileARunKeeps) {
  HostOptions o;
  EXPECT_EQ(settingsFileFor(o, "/c", "/h"), "/c/vellmor/vellmor.conf");
  o.config = "mine.conf";
  EXPECT_EQ(settingsFileFor(o, "/c", "/h"), "mine.conf");
  o.headless = true;
  EXPECT_EQ(settingsFileFor(o, "/c", "/h"), "mine.conf") << "--config: even a headless run";
  o.config.clear();
  EXPECT_EQ(settingsFileFor(o, "/c", "/h"), "") << "headless";
  o.headless = false;
  o.replay = "game.rec";
  EXPECT_EQ(settingsFileFor(o, "/c", "/h"), "") << "a replay";
  o.replay.clear();
  o.noConfig = true;
  EXPECT_EQ(settingsFileFor(o, "/c", "/h"), "");

  RunSettings run;
  std::vector<const char*> both = {"vellmor", "--no-config", "--config", "x.conf"};
  std::string error;
  EXPECT_FALSE(readRunSettings(int(both.size()), both.data(), "", "", run, error));
  EXPECT_NE(error.find("--no-config"), std::string::npos);
}

// A bad line is reported with the file, its number and what is wrong, and
// the game still starts with the rest.
TEST_F(SettingsTest, BadLinesAreReportedAndTheRestCounts) {
  std::filesystem::create_directories("conf");
  writeText(conf(), "volume = 70\nvolume = much\nfullscreen = sometimes\n");
  testing::internal::CaptureStderr();
  RunSettings run;
  ASSERT_TRUE(runWith({"--config", conf().c_str()}, run));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(run.inEffect.host.volume, 70);
  EXPECT_NE(said.find(conf() + ":2: volume takes"), std::string::npos) << said;
  EXPECT_NE(said.find(conf() + ":3: fullscreen takes"), std::string::npos) << said;
  EXPECT_NE(said.find("left out"), std::string::npos) << said;
}

// The safe write of the saved game: the folders made, the old file or the
// whole new one, nothing left beside it; a failure says why and changes
// nothing.
TEST_F(SettingsTest, TheFileIsReplacedWholeOrNotAtAll) {
  const std::string path = conf();
  std::string reason;
  ASSERT_TRUE(platform::replaceHostFile(path, "volume = 1\n", 11, reason)) << reason;
  ASSERT_TRUE(platform::replaceHostFile(path, "volume = 2\n", 11, reason)) << reason;
  EXPECT_EQ(fileText(path), "volume = 2\n");
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator("conf")) entries += entry.exists();
  EXPECT_EQ(entries, 1) << "no temporary file left";

  if (::geteuid() != 0) {  // root writes anywhere
    ::chmod("conf", 0555);
    const bool replaced = platform::replaceHostFile(path, "volume = 3\n", 11, reason);
    ::chmod("conf", 0755);
    EXPECT_FALSE(replaced);
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(fileText(path), "volume = 2\n");
  }
  writeText("blocker", "a file, not a folder");
  EXPECT_FALSE(platform::replaceHostFile("blocker/vellmor.conf", "x", 1, reason));
  EXPECT_FALSE(reason.empty());

  std::string text;
  EXPECT_EQ(platform::readHostFile("conf/none.conf", text, reason), platform::ReadResult::missing);
  EXPECT_EQ(platform::readHostFile(path, text, reason), platform::ReadResult::read);
  EXPECT_EQ(text, "volume = 2\n");
}

// A setting the player cannot keep is said once, with the file and why; the
// game goes on with it in effect.
TEST_F(SettingsTest, ASettingThatCannotBeKeptIsSaidOnce) {
  writeText("blocker", "a file, not a folder");
  startPlayerSettings("blocker/vellmor.conf", {}, {});
  testing::internal::CaptureStderr();
  for (int volume : {10, 20}) {
    PlayerSettings next = settingsInEffect();
    next.host.volume = volume;
    changePlayerSettings(next);
  }
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(platform::hostSettings().volume, 20);
  EXPECT_NE(said.find("cannot keep the settings in blocker/vellmor.conf: "), std::string::npos) << said;
  EXPECT_EQ(said.find("cannot keep", said.find("cannot keep") + 1), std::string::npos) << said;
  startPlayerSettings("", {}, {});
}

// The window's size is kept when the run ends, not at every step of a drag;
// the host's other changes (Alt+Enter) at once.
TEST_F(SettingsTest, TheHostsOwnChangesAreKept) {
  startPlayerSettings(conf(), {}, {});
  platform::HostSettings host = platform::hostSettings();
  host.windowWidth = 1000;
  platform::hostChangedSettings(host);
  EXPECT_FALSE(std::filesystem::exists(conf()));
  keepSettingsNow();
  EXPECT_EQ(readBack(fileText(conf())).host.windowWidth, 1000);
  host.fullscreen = true;
  platform::hostChangedSettings(host);
  EXPECT_TRUE(readBack(fileText(conf())).host.fullscreen);
  EXPECT_TRUE(settingsInEffect().host.fullscreen);
  startPlayerSettings("", {}, {});
}

TEST(PictureFit, WholeStepsTakeTheLargestWholeStepThatFits) {
  struct Case {
    int width, height;
    platform::ViewRect view;
  } cases[] = {
      {1920, 1080, {320, 60, 1280, 960}}, {960, 720, {0, 0, 960, 720}},  {959, 720, {159, 120, 640, 480}},
      {641, 2000, {0, 760, 640, 480}},    {300, 200, {17, 0, 266, 200}},  // smaller than one step: filled
  };
  for (const Case& c : cases) {
    const platform::ViewRect v = platform::fitPicture(c.width, c.height, PictureFit::wholeSteps);
    EXPECT_EQ(std::vector<int>({v.x, v.y, v.width, v.height}),
              std::vector<int>({c.view.x, c.view.y, c.view.width, c.view.height}))
        << c.width << "x" << c.height;
  }
  const platform::ViewRect fill = platform::fitPicture(1920, 1080, PictureFit::fill);
  EXPECT_EQ(fill.height, 1080);
}

class SettingsScreenTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    startGame(5);
    startPlayerSettings(conf(), {}, {});
  }
  void TearDown() override {
    startPlayerSettings("", {}, {});
    SettingsTest::TearDown();
  }
  static void runMenu(const Events& events) {
    scriptFromNow(events);
    mainMenu();
  }
};

// Driven by keys alone from the main menu: each change in effect at once
// (the test tone at the new volume, which keeps no key waiting: two presses
// quicker than the tone both count) and in the file.
TEST_F(SettingsScreenTest, KeysChangeEverySettingAndEachIsKept) {
  headless::logSpeaker(true);
  runMenu({{5, "tap O"},
           {10, "tap Equals"},
           {12, "tap Equals"},
           {30, "tap Minus"},
           {40, "tap S"},
           {45, "tap F"},
           {50, "tap P"},
           {55, "tap C"},
           {60, "tap G"},
           {65, "tap Right"},
           {75, "tap Enter"},
           {85, "tap Q"}});
  const platform::HostSettings& h = settingsInEffect().host;
  EXPECT_EQ(h.volume, 70);
  EXPECT_TRUE(h.rawSpeaker);
  EXPECT_TRUE(h.fullscreen);
  EXPECT_EQ(h.fit, PictureFit::wholeSteps);
  EXPECT_FALSE(h.controllers);
  EXPECT_FALSE(h.soundOn);
  EXPECT_EQ(platform::hostSettings(), h) << "the host has them";
  EXPECT_EQ(readBack(fileText(conf())), settingsInEffect()) << "and the file";
  int tones = 0;
  uint16_t before = 0;
  for (const headless::SpeakerChange& change : headless::speakerLog()) {
    tones += change.hertz == 880 && before != 880;
    before = change.hertz;
  }
  EXPECT_EQ(tones, 4) << "a tone for each change of the sound (the second quick press carries on the first's)";
  EXPECT_EQ(headless::speakerLog().back().hertz, 0) << "and each stops by itself";
}

// The keys page: Enter on the chosen key, then the new key; a key another
// action has, or one kept for the game, is refused and changes nothing;
// Esc keeps the old key; Defaults brings the game's own back.
TEST_F(SettingsScreenTest, TheKeysPageBindsRefusesAndRestores) {
  runMenu({{5, "tap O"},
           {10, "tap K"},
           {20, "tap Enter"},
           {25, "tap W"},  // North on W
           {35, "tap Down"},
           {40, "tap Enter"},
           {45, "tap S"},  // North-east on S: Save's
           {55, "tap Enter"},
           {60, "tap F11"},  // F11: the settings'
           {65, "tap Enter"},
           {68, "tap Esc"},  // Esc: kept as it was
           {70, "tap Down"},
           {75, "tap Enter"},
           {80, "tap Up"},  // East on Up: free now
           {90, "tap Esc"},
           {95, "tap Enter"},
           {100, "tap Q"}});
  const PlayKeys& keys = settingsInEffect().keys;
  EXPECT_EQ(keys.key[northAction], 17);
  EXPECT_EQ(keys.key[northEastAction], defaultPlayKeys().key[northEastAction]);
  EXPECT_EQ(keys.key[eastAction], 72);
  EXPECT_EQ(keys.key[saveAction], 31);
  EXPECT_EQ(readBack(fileText(conf())).keys, keys);

  runMenu({{5, "tap O"}, {10, "tap K"}, {20, "tap D"}, {30, "tap Esc"}, {35, "tap Esc"}, {40, "tap Q"}});
  EXPECT_EQ(settingsInEffect().keys, defaultPlayKeys());
  EXPECT_EQ(readBack(fileText(conf())).keys, defaultPlayKeys());
}

// Clicks work as keys do, and in play F11 opens the screen over the game,
// which goes on afterwards with the change in effect.
TEST_F(SettingsScreenTest, F11InPlayAndClicks) {
  headless::logSpeaker(true);
  runMenu({{5, "tap S"},
           {15, "tap F11"},
           {20, "tap T"},
           {25, "mouse 160 138 left"},  // Game sounds
           {26, "mouse 160 138"},
           {35, "mouse 203 157 left"},  // Done
           {36, "mouse 203 157"},
           {45, "press Right"},
           {55, "release Right"},
           {60, "tap Esc"},
           {65, "tap Y"},
           {80, "tap Q"}});
  EXPECT_FALSE(settingsInEffect().host.soundOn);
  EXPECT_EQ(soundEnabled, 0) << "the game's own switch follows at once";
  EXPECT_GT(player.x, 2136) << "play went on after the screen closed";
  EXPECT_FALSE(readBack(fileText(conf())).host.soundOn);
  // The game's sound timer silences the speaker on every tick without an
  // effect; the test tone sounds its four ticks all the same, with no gap a
  // listener could hear (silenced and sounding again at the same moment).
  const std::vector<headless::SpeakerChange>& log = headless::speakerLog();
  size_t first = log.size(), last = 0;
  for (size_t i = 0; i < log.size(); ++i)
    if (log[i].hertz == 880) {
      first = std::min(first, i);
      last = i;
    }
  ASSERT_LT(first, log.size());
  EXPECT_GE(log[last].tick, log[first].tick + 2) << "the test tone in play";
  for (size_t i = first; i < last; ++i)
    if (log[i].hertz != 880) {
      EXPECT_EQ(log[i].cycles, log[i + 1].cycles) << "a gap in the tone at " << log[i].tick;
    }
}

}  // namespace
