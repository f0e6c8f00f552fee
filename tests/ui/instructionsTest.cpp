#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "ui/instructions.h"
#include "uiFixture.h"

namespace {

// The viewer with files whose line k holds (k % 50) + 1 letters, so the
// number of lit cells in a window row tells which line it shows.
class InstructionsTest : public UiTest {
 protected:
  static void writeLines(int count, bool finalReturn = true) {
    std::string text;
    for (int k = 0; k < count; ++k) {
      text += std::string(size_t(k % 50 + 1), 'x');
      if (k + 1 < count || finalReturn) text += "\r\n";
    }
    std::ofstream("VELLMOR.TXT", std::ios::binary) << text;
  }
  // Bytes this process has read so far, as Linux counts them; -1 without.
  static long long bytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
      if (key == "rchar:") return value;
    return -1;
  }
  // Letters shown in window row i (0..18).
  static int lettersInRow(int row) { return count(screen, 14, 11, 15 + 9 * row, 310, 15 + 9 * row) / 5; }
  // Keys from tick 2 on, two ticks apart, then Esc.
  static void press(std::initializer_list<std::pair<uint8_t, bool>> keys) {
    uint32_t tick = 2;
    for (auto [scan, grey] : keys) {
      headless::scheduleKey(tick, scan, grey, false);
      headless::scheduleKey(tick + 1, scan, grey, true);
      tick += 2;
    }
    headless::scheduleKey(tick + 1, 1, false, false);
  }
};

constexpr std::pair<uint8_t, bool> end{79, true}, down{80, true}, pageDown{81, true}, up{72, true}, home{71, true},
    pageUp{73, true};

TEST_F(InstructionsTest, AShortTextNeverScrolls) {
  writeLines(10);
  press({down, pageDown, end});
  showInstructions();
  for (int row = 0; row < 10; ++row) EXPECT_EQ(lettersInRow(row), row + 1) << row;
  for (int row = 10; row < 19; ++row) EXPECT_EQ(lettersInRow(row), 0) << row;
}

TEST_F(InstructionsTest, ALongTextStopsAtItsThousandthLineAndSaysSo) {
  writeLines(1200);
  press({end});
  showInstructions();
  for (int row = 0; row < 18; ++row) EXPECT_EQ(lettersInRow(row), (982 + row) % 50 + 1) << row;
  EXPECT_EQ(lettersInRow(18), 0);
  EXPECT_EQ(console(), "VELLMOR.TXT is too long: only its first 1000 lines are shown.\n");

  writeLines(1000);  // all there is, shown
  press({end});
  showInstructions();
  EXPECT_EQ(lettersInRow(17), 999 % 50 + 1);
  EXPECT_EQ(console(), "VELLMOR.TXT is too long: only its first 1000 lines are shown.\n") << "no second line";
}

// A text of gigabytes, or a line that never ends, is read no further than
// the viewer could show, and the console says the text was cut. The file is
// sparse: 2 GB of zeros that take no room on the disk.
TEST_F(InstructionsTest, AHugeFileIsReadOnlyAsFarAsTheViewerShows) {
  struct Case {
    const char* what;
    std::string head;  // the rest of the 2 GB are zero bytes
    int rowsShown;
    const char* said;
  } const cases[] = {
      {"one line of 2 GB", "", 1, "VELLMOR.TXT is too long: only its first line is shown.\n"},
      {"three lines, then 2 GB", "ab\r\ncd\r\nef\r\n", 4,
       "VELLMOR.TXT is too long: only its first 4 lines are shown.\n"},
      {"a Ctrl-Z, then 2 GB", "ab\r\ncd\r\n\x1a", 2, ""},
  };
  for (const Case& c : cases) {
    std::ofstream("VELLMOR.TXT", std::ios::binary) << c.head;
    ASSERT_EQ(::truncate("VELLMOR.TXT", off_t(1) << 31), 0);
    const size_t saidBefore = console().size();
    const long long readBefore = bytesReadSoFar();
    press({});
    showInstructions();
    const long long read = bytesReadSoFar() - readBefore;
    EXPECT_EQ(console().substr(saidBefore), c.said) << c.what;
    for (int row = 0; row < 19; ++row) EXPECT_EQ(lettersInRow(row) > 0, row < c.rowsShown) << c.what << ", row " << row;
    ASSERT_GE(readBefore, 0) << "Linux counts the bytes read in /proc/self/io";
    EXPECT_LT(read, 4 << 20) << c.what << ": bytes read";
  }
}

// Lines of 3 KB, 1.2 MB in all: some hundred of them are shown, and the
// console line counts exactly the lines the viewer has.
TEST_F(InstructionsTest, ALongLineTextIsCutWhereItsConsoleLineSays) {
  std::string text;
  for (int k = 0; k < 400; ++k) text += std::string(size_t(k % 50 + 1), 'x') + std::string(3000, ' ') + "\r\n";
  std::ofstream("VELLMOR.TXT", std::ios::binary) << text;
  press({end});
  showInstructions();
  int shown = 0;
  ASSERT_EQ(std::sscanf(console().c_str(), "VELLMOR.TXT is too long: only its first %d lines are shown.", &shown), 1)
      << console();
  EXPECT_GE(shown, 300);
  EXPECT_LT(shown, 400);
  EXPECT_EQ(lettersInRow(17), (shown - 1) % 50 + 1) << "the last line shown is line " << shown - 1;
  EXPECT_EQ(lettersInRow(18), 0);
}

TEST_F(InstructionsTest, PagingMovesByEighteenAndClamps) {
  writeLines(100);
  struct Case {
    std::initializer_list<std::pair<uint8_t, bool>> keys;
    int top;
  } cases[] = {
      {{pageDown}, 18},    {{pageDown, pageDown, up}, 35}, {{end, down}, 82},
      {{end, pageUp}, 64}, {{pageDown, home}, 0},          {{up}, 0},
  };
  for (const Case& c : cases) {
    press(c.keys);
    showInstructions();
    EXPECT_EQ(lettersInRow(0), c.top % 50 + 1) << c.top;
  }
}

TEST_F(InstructionsTest, LinesAreCutAtSixtyAndTheTextEndsAtCtrlZ) {
  std::ofstream("VELLMOR.TXT", std::ios::binary) << std::string(75, 'y') << "\r\nab\rcd\r\n\x1a"
                                                 << "after\r\n";
  press({});
  showInstructions();
  EXPECT_EQ(lettersInRow(0), 60);
  EXPECT_EQ(lettersInRow(1), 2);
  EXPECT_EQ(lettersInRow(2), 2) << "a carriage return alone ends a line too";
  EXPECT_EQ(lettersInRow(3), 0);
}

TEST_F(InstructionsTest, TheLastLineCountsWithoutAFinalReturn) {
  writeLines(3, false);
  press({});
  showInstructions();
  EXPECT_EQ(lettersInRow(2), 3);
}

TEST_F(InstructionsTest, QOrEnterClosesAndOtherKeysDoNot) {
  writeLines(5);
  headless::scheduleKey(2, 30, false, false);  // a: nothing
  headless::scheduleKey(4, 16, false, false);  // q: closes
  showInstructions();
  EXPECT_EQ(platform::tickCount(), 4u);
  headless::scheduleKey(8, 28, false, false);
  showInstructions();
  EXPECT_EQ(platform::tickCount(), 8u);
}

TEST_F(InstructionsTest, WithoutItsFileTheViewerSaysSoAndTheGameGoesOn) {
  press({});
  EXPECT_EQ(exitCodeOf(showInstructions), -1);
  EXPECT_GT(lettersInRow(0), 30);
  EXPECT_EQ(lettersInRow(1), 0);
}

}  // namespace
