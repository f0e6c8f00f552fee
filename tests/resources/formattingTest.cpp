/*
 * Checks the Text formatting helpers for numbers, hex digits, case changes and blanks. Texts stop
 * at 255 characters, and flushKeys empties the keyboard queue without advancing the clock.
 */
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "resources/formatting.h"
#include "support/headlessTest.h"

namespace {

class FormattingTest : public HeadlessTest {};

TEST_F(FormattingTest, Numbers) {
  EXPECT_EQ(intToText(0), Text("0"));
  EXPECT_EQ(intToText(-5), Text("-5"));
  EXPECT_EQ(intToText(2147483647), Text("2147483647"));
  // The smallest int is written as -2147483647 - 1, because the literal 2147483648 does not fit in
  // an int.
  EXPECT_EQ(intToText(-2147483647 - 1), Text("-2147483648"));
}

TEST_F(FormattingTest, HexDigitsAndBytes) {
  EXPECT_EQ(hexByte(0), Text("00"));
  EXPECT_EQ(hexByte(255), Text("FF"));
  EXPECT_EQ(hexByte(58), Text("3A"));
  EXPECT_EQ(hexDigit(9), Text("9"));
  EXPECT_EQ(hexDigit(10), Text("A"));
  // Any value above 15 comes back as X, not as a hex digit.
  EXPECT_EQ(hexDigit(16), Text("X"));
  EXPECT_EQ(hexDigit(255), Text("X"));
}

TEST_F(FormattingTest, CaseChangesOnlyTheTwentySixLetters) {
  EXPECT_EQ(upperCase("font1.fnt Az-09_{}"), Text("FONT1.FNT AZ-09_{}"));
  // Bytes above 127 pass through unchanged, because only A to Z and a to z change case.
  const Text high("\xE4\x80\xFF");
  EXPECT_EQ(upperCase(high), high);
  EXPECT_EQ(lowerCase('Q'), 'q');
  EXPECT_EQ(lowerCase('q'), 'q');
  EXPECT_EQ(lowerCase('['), '[');
  EXPECT_EQ(lowerCase(char(0xC4)), char(0xC4));
}

TEST_F(FormattingTest, Blanks) {
  EXPECT_EQ(blanks(0).length, 0);
  const Text sixty = blanks(60);
  EXPECT_EQ(sixty.length, 60);
  for (int i = 0; i < 60; ++i) EXPECT_EQ(sixty[i], ' ');
  EXPECT_EQ(blanks(255).length, 255);
}

TEST_F(FormattingTest, TextsStopAt255Characters) {
  Text long200 = blanks(200);
  // Appending 100 blanks to 200 stops at 255 characters, and a zero terminator follows at index
  // 255.
  long200 += blanks(100);
  EXPECT_EQ(long200.length, 255);
  EXPECT_EQ(long200.c_str()[255], 0);
}

TEST_F(FormattingTest, FlushKeysEmptiesTheQueueWithoutWaiting) {
  platform::feedKeyEvent(30, false, false);
  platform::feedKeyEvent(77, true, false);  // an extended key: two reads
  flushKeys();
  EXPECT_FALSE(platform::keyWaiting());
  flushKeys();
  // The tick count staying at 0 shows that the second flush, with an empty queue, did not wait.
  EXPECT_EQ(platform::tickCount(), 0u);
}

}  // namespace
