/*
 * Tests the command-line reader: accepted options fill the fields of HostOptions, each kind of
 * mistake is refused with one exact error message, and every list of options the program and
 * project carry names exactly the entries of hostOptionTable. A small parse helper puts a program
 * name in front of the arguments, and text helpers pull option names out of the usage line, the
 * help text, README's options table and the man page's OPTIONS section so they can be compared as
 * sets.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "flow/hostOptions.h"

namespace {

bool parse(std::vector<const char*> args, HostOptions& options, std::string& error) {
  // parseHostOptions expects the program's name first, as in argv.
  args.insert(args.begin(), "vellmor");
  return parseHostOptions(int(args.size()), args.data(), options, error);
}

TEST(HostOptionsTest, KnownOptions) {
  HostOptions options;
  std::string error;
  ASSERT_TRUE(parse({"--fullscreen", "--scale", "4", "--mute"}, options, error)) << error;
  EXPECT_TRUE(options.settings.fullscreen);
  EXPECT_TRUE(options.mute);
  // Each unit of --scale is 320 by 240, so 4 gives 1280 by 960.
  EXPECT_EQ(options.settings.windowWidth, 320 * 4);
  EXPECT_EQ(options.settings.windowHeight, 240 * 4);
  EXPECT_FALSE(options.headless);

  HostOptions headless;
  ASSERT_TRUE(parse({"--headless", "--script", "run.keys"}, headless, error)) << error;
  EXPECT_TRUE(headless.headless);
  EXPECT_EQ(headless.script, "run.keys");

  HostOptions replay;
  ASSERT_TRUE(parse({"--headless", "--replay", "win.rec", "--final-state", "end.sav"}, replay, error)) << error;
  EXPECT_EQ(replay.replay, "win.rec");
  EXPECT_EQ(replay.finalState, "end.sav");

  HostOptions record;
  ASSERT_TRUE(parse({"--record", "my.rec", "--seed", "9"}, record, error)) << error;
  EXPECT_EQ(record.record, "my.rec");
  EXPECT_TRUE(record.seeded);

  HostOptions data;
  ASSERT_TRUE(parse({"--data", "/opt/vellmor"}, data, error)) << error;
  EXPECT_EQ(data.data, "/opt/vellmor");

  HostOptions sound;
  // Defaults before any parse: volume 50, no raw speaker, controllers on.
  EXPECT_EQ(sound.settings.volume, 50);
  EXPECT_FALSE(sound.settings.rawSpeaker);
  EXPECT_TRUE(sound.settings.controllers);
  ASSERT_TRUE(parse({"--volume", "100", "--speaker", "raw", "--screenshot-scale", "4", "--no-gamepad"}, sound, error))
      << error;
  EXPECT_FALSE(sound.settings.controllers);
  EXPECT_EQ(sound.settings.volume, 100);
  EXPECT_TRUE(sound.settings.rawSpeaker);
  EXPECT_EQ(sound.settings.screenshotScale, 4);

  HostOptions none;
  // No options at all is accepted.
  EXPECT_TRUE(parse({}, none, error));
}

TEST(HostOptionsTest, MistakesAreRefused) {
  struct Case {
    std::vector<const char*> args;
    const char* error;
  } cases[] = {
      {{"--windowed"}, "unknown option '--windowed'"},
      {{"--scale", "0"}, "--scale takes a whole number from 1 to 16"},
      {{"--scale"}, "--scale takes a whole number from 1 to 16"},
      {{"--scale", "3x"}, "--scale takes a whole number from 1 to 16"},
      {{"--script", "a.keys"}, "--script needs --headless"},
      {{"--record"}, "--record takes a file name"},
      // An empty name is no file: refused rather than quietly ignored.
      {{"--headless", "--script", ""}, "--script takes a file name"},
      {{"--record", ""}, "--record takes a file name"},
      {{"--replay", ""}, "--replay takes a file name"},
      {{"--final-state", ""}, "--final-state takes a file name"},
      {{"--data"}, "--data takes a folder"},
      {{"--volume", "101"}, "--volume takes a whole number from 0 to 100"},
      {{"--volume", "-1"}, "--volume takes a whole number from 0 to 100"},
      {{"--speaker", "loud"}, "--speaker takes cone or raw"},
      {{"--screenshot-scale", "9"}, "--screenshot-scale takes a whole number from 1 to 8"},
      {{"--headless", "--replay", "a.rec", "--seed", "3"},
       "--replay takes its events and seed from the recording: no --script, --seed or --record with it"},
      {{"--headless", "--replay", "a.rec", "--record", "b.rec"},
       "--replay takes its events and seed from the recording: no --script, --seed or --record with it"},
  };
  // Each case starts from a fresh HostOptions, so one case's refusal cannot leak into the next.
  for (const Case& c : cases) {
    HostOptions options;
    std::string error;
    EXPECT_FALSE(parse(c.args, options, error));
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace

namespace {

// The option names a text holds: "--name" words, man's "\-\-name" read as such.
std::set<std::string> optionNames(std::string text) {
  // Every escaped hyphen becomes a plain one, so "\-\-scale" reads as "--scale"; the search
  // restarts from the start after each replacement.
  for (size_t at; (at = text.find("\\-")) != std::string::npos;) text.replace(at, 2, "-");
  std::set<std::string> names;
  // A name is two hyphens, a lowercase letter, then letters and hyphens, so "--final-state"
  // matches whole and a bare "--" does not.
  const std::regex option("--[a-z][a-z-]*");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
    names.insert(it->str());
  return names;
}

std::string projectFile(const char* name) {
  // The project file is read from two folders above the golden pictures' folder; a missing file
  // yields an empty string, so the comparison fails rather than the test crashing.
  std::ifstream file(std::string(VELLMOR_GOLDEN_DIR) + "/../../" + name);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The lines of `text` between the line `from` and the next line starting
// with `until`, those that `keep` holds.
template <typename Keep>
std::string section(const std::string& text, const std::string& from, const std::string& until, Keep keep) {
  std::istringstream lines(text);
  std::string kept, line, previous;
  bool inside = false;
  while (std::getline(lines, line)) {
    // The end is checked before the start line is matched, and the start line itself is never
    // kept; if `from` never appears the result is empty.
    if (inside && line.rfind(until, 0) == 0) break;
    // keep also sees the line before, which the man page filter needs.
    if (inside && keep(line, previous)) kept += line + "\n";
    if (line == from) inside = true;
    previous = line;
  }
  return kept;
}

}  // namespace

// --help, the usage line, README's options table and the man page's OPTIONS
// all name exactly the options the reader knows.
TEST(HostOptionsTest, EveryListOfOptionsIsTheTable) {
  std::set<std::string> table;
  for (const HostOption& option : hostOptionTable()) {
    table.insert(option.name);
    HostOptions options;
    std::string error;
    // An option that takes no value parses alone; one that takes a value fails alone with "<name>
    // takes <what>".
    EXPECT_EQ(parse({option.name}, options, error), option.value == nullptr) << option.name << ": " << error;
    if (option.value) {
      EXPECT_EQ(error, std::string(option.name) + " takes " + option.takes);
    }
  }
  // The set is as large as the table only if no name appears twice.
  EXPECT_EQ(table.size(), hostOptionTable().size()) << "no name twice";
  EXPECT_EQ(optionNames(hostUsage()), table);
  // With an empty start line, the help is read from its first blank line up to the line beginning
  // "Files:".
  EXPECT_EQ(optionNames(section(hostHelp(), "", "Files:", [](const std::string&, const std::string&) { return true; })),
            table);
  const std::string readme =
      section(projectFile("README.md"), "## Host options", "#",
              [](const std::string& line, const std::string&) { return line.rfind("| `", 0) == 0; });
  EXPECT_EQ(optionNames(readme), table) << readme;
  const std::string man = section(projectFile("dist/vellmor.6"), ".SH OPTIONS", ".SH",
                                  [](const std::string&, const std::string& previous) { return previous == ".TP"; });
  EXPECT_EQ(optionNames(man), table) << man;
}
