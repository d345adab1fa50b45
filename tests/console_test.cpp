#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform_support.h"
#include "platform/backends/backend.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/screen.h"

namespace {

std::string Row(int row) {  // 1-based, trailing blanks cut
  std::string s;
  for (const auto& cell : gScreen.cells[row - 1]) s += static_cast<char>(cell.ch);
  return s.erase(s.find_last_not_of(' ') + 1);
}

TEST(ReadReal, SkipsBlankLinesAndDiscardsTheRestOfTheLine) {
  StartHeadlessForTest("\n   \n\t12 34\n" + std::string(64, '0') + ".5\n7\n");
  EXPECT_EQ(ReadReal().ToDouble(), 12);
  EXPECT_EQ(ReadReal().ToDouble(), 0);  // only the first 64 characters of a run count
  EXPECT_EQ(ReadReal().ToDouble(), 7);
  EXPECT_EQ(gScreen.cursorRow, 5);  // five line ends echoed
}

TEST(ReadRealDeathTest, MalformedNumberIsFault106) {
  EXPECT_EXIT(
      {
        dup2(2, 1);
        StartHeadlessForTest("1,5\n");
        ReadReal();
      },
      testing::ExitedWithCode(106), "^Runtime error 106 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n$");
}

TEST(LineRead, EditingKeysAndEcho) {
  // Backspace (8 and 127) takes one character back, Esc the whole line;
  // a two-byte key and other control keys are ignored.
  StartHeadlessForTest(std::string("12x\b\x7f") + "3\x1b" "4" + std::string("\0\x3b", 2) + "5\x1a\r\n");
  TextColor(14);
  EXPECT_EQ(ReadReal().ToDouble(), 45);
  EXPECT_EQ(Row(1), "45");
  EXPECT_EQ(gScreen.cells[0][0].colour, 14);
  EXPECT_EQ(gScreen.cursorRow, 1);
  EXPECT_EQ(gScreen.cursorCol, 0);
}

TEST(LineRead, TakesAtMost126Characters) {
  StartHeadlessForTest(std::string(130, '7') + "\n");
  WaitForEnter();
  EXPECT_EQ(Row(1), std::string(80, '7'));
  EXPECT_EQ(Row(2), std::string(46, '7'));
}

TEST(ReadKey, TwoByteKeyLeavesItsScanCodePending) {
  StartHeadlessForTest(std::string("\0\x48", 2) + "a" + std::string("\0\x50", 2) + "\nb\r\nc\x1b");
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(ReadKey(), 0x48);
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_EQ(ReadKey(), 0);
  WaitForEnter();  // a line read empties the pending code and takes the line end
  EXPECT_EQ(ReadKey(), 'b');
  EXPECT_EQ(ReadKey(), 13);  // CR LF counts once
  EXPECT_EQ(ReadKey(), 'c');
  EXPECT_EQ(ReadKey(), 27);
}

TEST(ReadKey, Utf8InputBecomesCodePage866) {
  StartHeadlessForTest("Жё€");
  EXPECT_EQ(ReadKey(), 0x86);
  EXPECT_EQ(ReadKey(), 0xF1);
  EXPECT_EQ(ReadKey(), '?');
}

TEST(ReadKey, BrokenUtf8IsOneQuestionMarkAndKeepsTheNextByte) {
  // Overlong CR, cut-off sequence before a line end, surrogate, value above
  // U+10FFFF, stray continuation byte, cut-off sequence at the end of input.
  StartHeadlessForTest("\xC0\x8D" "\xD0\n" "\xED\xA0\x80" "\xF4\x90\x80\x80" "\x80" "\xE2\x82");
  const int expected[] = {'?', '?', 13, '?', '?', '?', '?'};
  for (int key : expected) EXPECT_EQ(ReadKey(), key);
}

TEST(LineRead, CutOffSequenceBeforeBackspaceIsErased) {
  StartHeadlessForTest("\n5\xD0\x08\n");
  WaitForEnter();
  EXPECT_EQ(ReadReal().ToDouble(), 5);
  EXPECT_EQ(Row(2), "5");
}

TEST(TextScreen, WritesWrapAndScroll) {
  StartHeadlessForTest("");
  ClrScr();
  TextColor(12);
  GotoXY(79, 1);
  Write("abc");
  EXPECT_EQ(Row(1).substr(78), "ab");
  EXPECT_EQ(Row(2), "c");
  GotoXY(1, 25);
  WriteLn("last");
  EXPECT_EQ(Row(24), "last");
  EXPECT_EQ(Row(25), "");
  EXPECT_EQ(Row(1), "c");  // scrolled up by one
  EXPECT_EQ(gScreen.cursorRow, 24);
  EXPECT_EQ(gScreen.cells[23][0].colour, 12);
  ClrScr();
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(gScreen.cursorRow, 0);
}

TEST(CtrlBreakDeathTest, AtKeyReadLineReadAndEndOfInput) {
  for (const char* input : {"\x03", "12\x03", ""}) {
    EXPECT_EXIT(
        {
          dup2(2, 1);
          StartHeadlessForTest(input);
          ReadReal();
        },
        testing::ExitedWithCode(255), "^\\^C\r\n$")
        << input;
  }
}

}  // namespace
