// The game on its own data files, each damaged in the ways disks and
// downloads damage files: missing, empty, cut short, a directory entry that
// points outside the archive or gives a short size, single flipped bits. Every
// run must either stop at start-up with the right message and exit code 1, or
// play correctly to the credits: never a crash, a hang, or a game on garbage.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "flow/startup.h"
#include "platform/headless/headless.h"
#include "platform/scriptedInput.h"
#include "resources/fatalError.h"
#include "support/headlessTest.h"
#include "world/worldState.h"

namespace {

using Bytes = std::vector<uint8_t>;

const char* const gameFiles[] = {"VELLMOR.IDF", "VELLMOR.IMG", "VELLMOR.TXT"};

// Cut the logo short, play a little, read the instructions, quit to the menu,
// quit the menu and cut the credits short.
const char* const playScript =
    "30 tap Space\n+80 tap S\n+10 press Right\n+20 release Right\n+5 tap F4\n+10 tap PgDn\n+10 tap Esc\n"
    "+10 tap Esc\n+10 tap Y\n+40 tap Q\n+20 tap Enter\n";
// Restore Game from the menu. A notice (no saved game) closes with Enter and
// Esc quits the menu; a restored game takes Esc as the quit question.
const char* const restoreScript =
    "30 tap Space\n+80 tap R\n+30 tap Enter\n+10 tap Esc\n+10 tap Y\n+40 tap Q\n+20 tap Enter\n";
// Play, save, and leave: makes the saved game the restore cases damage.
const char* const saveScript =
    "30 tap Space\n+80 tap S\n+10 press Right\n+20 release Right\n+5 tap S\n+10 tap Y\n+10 tap Esc\n+10 tap Y\n"
    "+40 tap Q\n+20 tap Enter\n";

Bytes readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const char* name, const Bytes& bytes) {
  std::ofstream(name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

const std::map<std::string, Bytes>& realFiles() {
  static const std::map<std::string, Bytes> files = [] {
    std::map<std::string, Bytes> read;
    for (const char* name : gameFiles) read[name] = readFile(std::string(VELLMOR_GAME_DATA) + "/" + name);
    return read;
  }();
  return files;
}

// ---- the archive's directory ------------------------------------------------

int32_t get32(const Bytes& b, size_t at) {
  return int32_t(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24);
}
void put32(Bytes& b, size_t at, int64_t value) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(uint64_t(value) >> (8 * i));
}

// Where the directory entry of a member lies in the archive.
size_t entryOf(const Bytes& idf, const std::string& name) {
  const size_t directory = size_t(get32(idf, 0));
  const int count = idf[directory] | idf[directory + 1] << 8;
  for (int i = 0; i < count; ++i) {
    const size_t entry = directory + 2 + 20 * size_t(i);
    if (std::string(idf.begin() + long(entry) + 1, idf.begin() + long(entry) + 1 + idf[entry]) == name) return entry;
  }
  ADD_FAILURE() << name << " is not in the archive";
  return directory + 2;
}

// ---- the cases --------------------------------------------------------------

enum class Outcome {
  stops,         // exit code 1 with exactly `message`
  plays,         // exit code 0 after playing, the banner last
  stopsOrPlays,  // either, with one of the file's own messages when it stops
};

struct Damage {
  std::string name;
  std::string file;                    // the damaged file; VELLMOR.SAV for the restore cases
  std::function<void(Bytes&)> change;  // nullptr: the file is missing
  Outcome outcome;
  std::string message;
};

// A failure names the case, not the record's bytes.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

std::string archiveMessage(const std::string& member) {
  return member.empty() ? "Error opening file \"VELLMOR.IDF\"!"
                        : "Error reading \"" + member + "\" from \"VELLMOR.IDF\"!";
}
const std::string imageEnd = "Could not load image, abnormal end of file encountered.";

// Any message the file's own loader may end with.
bool messageOfFile(const std::string& file, const std::string& message) {
  if (file == "VELLMOR.IDF")
    return message.rfind("Error opening file \"VELLMOR.IDF\"", 0) == 0 || message.rfind("Error reading \"", 0) == 0;
  if (file == "VELLMOR.IMG") return message == imageEnd || message.rfind("Insufficient memory (", 0) == 0;
  return false;
}

std::function<void(Bytes&)> cutTo(size_t size) {
  return [size](Bytes& b) { b.resize(std::min(size, b.size())); };
}
std::function<void(Bytes&)> cutBy(size_t bytes) {
  return [bytes](Bytes& b) { b.resize(b.size() - std::min(bytes, b.size())); };
}
std::function<void(Bytes&)> cutToHalf() {
  return [](Bytes& b) { b.resize(b.size() / 2); };
}

// Single bit flips at places spread over the file, the same every run.
void addBitFlips(std::vector<Damage>& cases, const std::string& file, int count, Outcome outcome) {
  std::mt19937 random(uint32_t(file.size() * 7919 + count));
  for (int i = 0; i < count; ++i) {
    const uint32_t draw = random();
    const int bit = int(random() % 8);
    cases.push_back({file.substr(8) + "_bit_flip_" + std::to_string(i), file,
                     [draw, bit](Bytes& b) {
                       if (!b.empty()) b[draw % b.size()] ^= uint8_t(1 << bit);
                     },
                     outcome, ""});
  }
}

struct MemberNeed {
  const char* name;
  bool mayBeShort;  // the credits show what there is
};
constexpr MemberNeed archiveMembers[] = {
    {"FONT1.FNT", false},   {"FONT2.FNT", false}, {"FONT3.FNT", false}, {"FONT4.FNT", false}, {"NORMAL.PAL", false},
    {"DEFAULT.PAL", false}, {"MAP.MAP", false},   {"TARVO.PAL", false}, {"TARVO.IMG", false}, {"CREDITS.SCR", true}};

void addMemberCases(std::vector<Damage>& cases) {
  for (const MemberNeed& m : archiveMembers) {
    const std::string name = m.name;
    std::string id = name;
    std::replace(id.begin(), id.end(), '.', '_');
    const std::string message = archiveMessage(name);
    auto entryChange = [name](std::function<void(Bytes&, size_t)> change) {
      return [name, change](Bytes& b) { change(b, entryOf(b, name)); };
    };
    auto sizeOf = [](const Bytes& b, size_t entry) { return size_t(b[entry + 18] | b[entry + 19] << 8); };
    const Outcome shortSize = m.mayBeShort ? Outcome::plays : Outcome::stops;
    cases.push_back({id + "_missing", "VELLMOR.IDF", entryChange([](Bytes& b, size_t e) { b[e + 1] = '_'; }),
                     Outcome::stops, message});
    cases.push_back({id + "_empty", "VELLMOR.IDF", entryChange([](Bytes& b, size_t e) { b[e + 18] = b[e + 19] = 0; }),
                     shortSize, message});
    cases.push_back({id + "_one_byte_short", "VELLMOR.IDF", entryChange([sizeOf](Bytes& b, size_t e) {
                       const size_t size = sizeOf(b, e) - 1;
                       b[e + 18] = uint8_t(size), b[e + 19] = uint8_t(size >> 8);
                     }),
                     shortSize, message});
    cases.push_back({id + "_past_the_end", "VELLMOR.IDF",
                     entryChange([](Bytes& b, size_t e) { put32(b, e + 14, int64_t(b.size())); }), Outcome::stops,
                     message});
    cases.push_back({id + "_one_byte_over_the_end", "VELLMOR.IDF", entryChange([sizeOf](Bytes& b, size_t e) {
                       put32(b, e + 14, int64_t(b.size() - sizeOf(b, e) + 1));
                     }),
                     Outcome::stops, message});
    cases.push_back({id + "_negative", "VELLMOR.IDF", entryChange([](Bytes& b, size_t e) { put32(b, e + 14, -1); }),
                     Outcome::stops, message});
    cases.push_back({id + "_at_2_to_the_31_minus_1", "VELLMOR.IDF",
                     entryChange([](Bytes& b, size_t e) { put32(b, e + 14, 0x7FFFFFFF); }), Outcome::stops, message});
  }
}

std::vector<Damage> damages() {
  std::vector<Damage> cases;
  const std::string opening = archiveMessage("");
  // The archive as a whole: its directory is at its end, so any cut loses it.
  cases.push_back({"IDF_missing", "VELLMOR.IDF", nullptr, Outcome::stops, opening});
  for (size_t size : {0, 4, 8, 1000})
    cases.push_back({"IDF_cut_to_" + std::to_string(size), "VELLMOR.IDF", cutTo(size), Outcome::stops, opening});
  cases.push_back({"IDF_cut_to_half", "VELLMOR.IDF", cutToHalf(), Outcome::stops, opening});
  cases.push_back({"IDF_cut_by_1", "VELLMOR.IDF", cutBy(1), Outcome::stops, archiveMessage("CREDITS.SCR")});
  cases.push_back({"IDF_directory_past_the_end", "VELLMOR.IDF", [](Bytes& b) { put32(b, 0, int64_t(b.size())); },
                   Outcome::stops, opening});
  cases.push_back({"IDF_directory_at_2_to_the_31_minus_1", "VELLMOR.IDF", [](Bytes& b) { put32(b, 0, 0x7FFFFFFF); },
                   Outcome::stops, opening});
  addMemberCases(cases);
  addBitFlips(cases, "VELLMOR.IDF", 8, Outcome::stopsOrPlays);

  cases.push_back({"IMG_missing", "VELLMOR.IMG", nullptr, Outcome::stops, "Could not open file \"VELLMOR.IMG\"!"});
  for (size_t size : {0, 1, 2, 100})
    cases.push_back({"IMG_cut_to_" + std::to_string(size), "VELLMOR.IMG", cutTo(size), Outcome::stops, imageEnd});
  cases.push_back({"IMG_cut_to_half", "VELLMOR.IMG", cutToHalf(), Outcome::stops, imageEnd});
  cases.push_back({"IMG_cut_by_1", "VELLMOR.IMG", cutBy(1), Outcome::stops, imageEnd});
  addBitFlips(cases, "VELLMOR.IMG", 8, Outcome::stopsOrPlays);

  // The instructions are only text: the viewer shows what there is, or says
  // it could not read them, and the game goes on.
  cases.push_back({"TXT_missing", "VELLMOR.TXT", nullptr, Outcome::plays, ""});
  cases.push_back({"TXT_empty", "VELLMOR.TXT", cutTo(0), Outcome::plays, ""});
  cases.push_back({"TXT_cut_to_half", "VELLMOR.TXT", cutToHalf(), Outcome::plays, ""});
  addBitFlips(cases, "VELLMOR.TXT", 4, Outcome::plays);

  // The saved game: a notice, or a game restored, never a crash.
  cases.push_back({"SAV_missing", "VELLMOR.SAV", nullptr, Outcome::plays, ""});
  for (size_t size : {0, 100, 8031})
    cases.push_back({"SAV_cut_to_" + std::to_string(size), "VELLMOR.SAV", cutTo(size), Outcome::plays, ""});
  cases.push_back({"SAV_longer", "VELLMOR.SAV", [](Bytes& b) { b.resize(9000, 0xFF); }, Outcome::plays, ""});
  addBitFlips(cases, "VELLMOR.SAV", 6, Outcome::plays);
  return cases;
}

class DamagedFilesTest : public HeadlessTest, public ::testing::WithParamInterface<Damage> {
 protected:
  static int run(const char* script) {
    std::string error;
    EXPECT_TRUE(headless::loadScript(script, error)) << error;
    headless::setTickLimit(platform::lastScriptedTick() + 2000);
    return exitCodeOf([] { runVellmor(1); });
  }
  static void restart() {
    headless::start();
    headless::captureConsole(true);
    headless::catchExits(true);
  }
  static std::string lastMessage() {
    // The report is the banner, an empty line, the message, an empty line.
    const std::string& out = console();
    if (out.size() < 2 || out.compare(out.size() - 2, 2, "\n\n") != 0) return "";
    const size_t start = out.rfind('\n', out.size() - 3);
    return out.substr(start == std::string::npos ? 0 : start + 1, out.size() - 2 - (start + 1));
  }
  static bool endsWithBanner() {
    const std::string ending = std::string(titleBanner) + "\n\n";
    const std::string& out = console();
    return out.size() >= ending.size() && out.compare(out.size() - ending.size(), ending.size(), ending) == 0;
  }
};

TEST_P(DamagedFilesTest, StopsWithItsMessageOrPlaysCorrectly) {
  const Damage& damage = GetParam();
  for (const auto& [name, bytes] : realFiles()) ASSERT_FALSE(bytes.empty()) << name << " in " << VELLMOR_GAME_DATA;
  for (const auto& [name, bytes] : realFiles()) writeFile(name.c_str(), bytes);
  const bool saved = damage.file == "VELLMOR.SAV";
  if (saved) {
    ASSERT_EQ(run(saveScript), 0) << console();
    restart();
  }
  Bytes bytes = readFile(damage.file);
  ASSERT_FALSE(bytes.empty()) << damage.file;
  if (damage.change) {
    damage.change(bytes);
    writeFile(damage.file.c_str(), bytes);
  } else {
    std::remove(damage.file.c_str());
  }

  const int code = run(saved ? restoreScript : playScript);
  const std::string message = lastMessage();
  switch (damage.outcome) {
    case Outcome::stops:
      EXPECT_EQ(code, 1) << console();
      EXPECT_EQ(message, damage.message) << console();
      break;
    case Outcome::plays:
      EXPECT_EQ(code, 0) << console();
      EXPECT_TRUE(endsWithBanner()) << console();
      break;
    case Outcome::stopsOrPlays:
      EXPECT_TRUE(code == 0 || code == 1) << "exit code " << code << "\n" << console();
      if (code == 1) {
        EXPECT_TRUE(messageOfFile(damage.file, message)) << console();
      } else {
        EXPECT_TRUE(endsWithBanner()) << console();
      }
      break;
  }
  if (code == 0 && !saved) {
    EXPECT_GT(frameCounter, 20u) << "the game was played";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryFile, DamagedFilesTest, ::testing::ValuesIn(damages()),
                         [](const ::testing::TestParamInfo<Damage>& info) { return info.param.name; });

}  // namespace
