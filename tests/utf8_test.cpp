/*
 * Checks the UTF-8 decoder by a table of byte strings, then the encoder by decoding its output
 * again, and last the code page 866 conversion on broken input. The decoder's length matters as
 * much as its status: it tells how many bytes belong to the character or to its broken prefix, so
 * the byte that interrupts a sequence is still there to be read next.
 */
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/cp866.h"

namespace {

struct DecodeCase {
  const char* what;
  std::string bytes;
  Utf8Status status;
  char32_t cp;  // for Ok
  // Bytes taken from the front, checked for broken and cut input too; 0 only for empty input.
  size_t length;
};

TEST(Utf8, DecodesOneCharacterAndReportsBrokenOnesByTheirPrefix) {
  using enum Utf8Status;
  // NUL needs the counted constructor, since a plain literal would end at it. Literals such as
  // "\x80" "A" are split because a hex escape would take the A as another digit. Cut means the
  // input ended inside a so far valid sequence; the same prefix before an unfitting byte is
  // Malformed: D0 alone is Cut, D0 0A is Malformed with length 1.
  const DecodeCase cases[] = {
      {"ASCII", "A", Ok, 'A', 1},
      {"NUL", std::string(1, '\0'), Ok, 0, 1},
      {"two bytes", "\xD0\x96", Ok, 0x0416, 2},
      {"smallest of two", "\xC2\x80", Ok, 0x80, 2},
      {"three bytes", "\xE2\x82\xAC", Ok, 0x20AC, 3},
      {"smallest of three", "\xE0\xA0\x80", Ok, 0x800, 3},
      {"below the surrogates", "\xED\x9F\xBF", Ok, 0xD7FF, 3},
      {"above the surrogates", "\xEE\x80\x80", Ok, 0xE000, 3},
      {"four bytes", "\xF0\x9F\x98\x80", Ok, 0x1F600, 4},
      {"largest", "\xF4\x8F\xBF\xBF", Ok, 0x10FFFF, 4},
      {"only the first character", "\xD0\x96z", Ok, 0x0416, 2},
      {"overlong CR", "\xC0\x8D", Malformed, 0, 2},
      {"overlong NUL", "\xC0\x80", Malformed, 0, 2},
      {"overlong of two", "\xC1\xBF", Malformed, 0, 2},
      {"overlong of three", "\xE0\x9F\xBF", Malformed, 0, 3},
      {"overlong of four", "\xF0\x8F\xBF\xBF", Malformed, 0, 4},
      {"first surrogate", "\xED\xA0\x80", Malformed, 0, 3},
      {"last surrogate", "\xED\xBF\xBF", Malformed, 0, 3},
      {"above U+10FFFF", "\xF4\x90\x80\x80", Malformed, 0, 4},
      {"lead of a value above U+10FFFF", "\xF7\xBF\xBF\xBF", Malformed, 0, 4},
      {"five-byte lead", "\xF8\x88\x80\x80\x80", Malformed, 0, 1},
      {"0xFF", "\xFF", Malformed, 0, 1},
      {"stray continuation", "\x80" "A", Malformed, 0, 1},
      {"stray continuation at the end", "\xBF", Malformed, 0, 1},
      {"cut by a line end", "\xD0\n", Malformed, 0, 1},
      {"cut by a Backspace", "\xD0\x08", Malformed, 0, 1},
      {"cut after two of three", "\xE2\x82" "A", Malformed, 0, 2},
      {"cut after three of four", "\xF0\x9F\x98\r", Malformed, 0, 3},
      {"cut by a new lead", "\xE2\xD0\x96", Malformed, 0, 1},
      {"ends inside two", "\xD0", Cut, 0, 1},
      {"ends inside three", "\xE2\x82", Cut, 0, 2},
      {"ends inside four", "\xF0\x9F\x98", Cut, 0, 3},
      {"nothing", "", Cut, 0, 0},
  };
  for (const DecodeCase& c : cases) {
    const Utf8Char d = DecodeUtf8(c.bytes);
    EXPECT_EQ(d.status, c.status) << c.what;
    EXPECT_EQ(d.length, c.length) << c.what;
    // Broken rows hold a filler 0 for the code point, so it is compared only for Ok.
    if (c.status == Ok) {
      EXPECT_EQ(static_cast<uint32_t>(d.cp), static_cast<uint32_t>(c.cp)) << c.what;
    }
  }
}

TEST(Utf8, EncodesWhatItDecodes) {
  // Both sides of each change in encoded length, and of the surrogate gap: 0x7F takes one byte,
  // 0x80 two.
  for (char32_t cp : {char32_t{0}, char32_t{0x7F}, char32_t{0x80}, char32_t{0x7FF}, char32_t{0x800}, char32_t{0xD7FF},
                      char32_t{0xE000}, char32_t{0xFFFF}, char32_t{0x10000}, char32_t{0x10FFFF}}) {
    std::string s;
    AppendUtf8(s, cp);
    const Utf8Char d = DecodeUtf8(s);
    // C++20 deletes writing a char32_t to a narrow stream, so the messages print an integer.
    const auto code = static_cast<uint32_t>(cp);
    EXPECT_EQ(d.status, Utf8Status::Ok) << std::hex << code;
    EXPECT_EQ(static_cast<uint32_t>(d.cp), code) << std::hex << code;
    EXPECT_EQ(d.length, s.size()) << std::hex << code;
  }
}

// ED A0 80 is one broken character of three bytes and gives one mark, while 80 80 is two strays
// and gives two.
TEST(Utf8, Cp866GivesOneQuestionMarkPerBrokenCharacter) {
  const struct {
    std::string utf8, cp866;
  } cases[] = {
      {"Жё", "\x86\xF1"},
      {"\xC0\x8D!", "?!"},
      {"\xD0\n", "?\n"},
      {"\xE2\x82" "A", "?A"},
      {"\x80\x80", "??"},
      {"\xED\xA0\x80x", "?x"},
      {"a\xF0\x9F", "a?"},
      {"€", "?"},  // no code page 866 form
  };
  for (const auto& c : cases) EXPECT_EQ(Cp866(c.utf8), c.cp866) << c.utf8;
}

}  // namespace
