// The program's texts in code page 866, in the language of the run:
// Text("work-again") is the row "work-again" of the texts table
// (texts/text_table.h). A key that is not in the table does not compile.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "platform/cp866.h"
#include "platform/language.h"
#include "texts/text_table.h"

inline constexpr size_t kTextTableRows = std::size(kTextTable);

namespace texts_detail {

void NoSuchText();  // not constexpr: reaching it stops the compilation

constexpr size_t Cells(std::string_view utf8) {  // characters, one cell each
  size_t n = 0;
  while (!utf8.empty()) {
    const Utf8Char c = DecodeUtf8(utf8);
    if (c.status != Utf8Status::Ok) cp866_detail::NoCp866Form();
    utf8.remove_prefix(c.length);
    ++n;
  }
  return n;
}

// The cells of a row's text in a language: a kSameWidth text is made up to
// the Russian text's cells.
constexpr size_t Width(const TextRow& row, size_t language) {
  const size_t own = Cells(row.text[language]);
  const size_t russian = Cells(row.text[0]);
  return row.fit == TextFit::kSameWidth && own < russian ? russian : own;
}

constexpr size_t TotalWidth() {
  size_t n = 0;
  for (const TextRow& row : kTextTable)
    for (size_t l = 0; l < kLanguages; ++l) n += Width(row, l);
  return n;
}

// Every text's bytes one after the other; text i of row r in language l
// runs from start[r * kLanguages + l] to the next start.
struct Compiled {
  std::array<char, TotalWidth()> bytes{};
  std::array<uint32_t, kTextTableRows * kLanguages + 1> start{};
};

consteval Compiled Compile() {
  Compiled out;
  size_t at = 0;
  for (size_t r = 0; r < kTextTableRows; ++r) {
    for (size_t l = 0; l < kLanguages; ++l) {
      out.start[r * kLanguages + l] = static_cast<uint32_t>(at);
      std::string_view rest = kTextTable[r].text[l];
      while (!rest.empty()) {
        const Utf8Char c = DecodeUtf8(rest);
        uint8_t byte = 0;
        if (!UnicodeToCp866(c.cp, byte)) cp866_detail::NoCp866Form();
        out.bytes[at++] = static_cast<char>(byte);
        rest.remove_prefix(c.length);
      }
      for (size_t end = out.start[r * kLanguages + l] + Width(kTextTable[r], l); at < end;) out.bytes[at++] = ' ';
    }
  }
  out.start[kTextTableRows * kLanguages] = static_cast<uint32_t>(at);
  return out;
}

inline constexpr Compiled kCompiled = Compile();

consteval size_t RowOf(std::string_view key) {
  for (size_t r = 0; r < kTextTableRows; ++r)
    if (kTextTable[r].key == key) return r;
  NoSuchText();
  return 0;
}

consteval bool KeysUnique() {
  for (size_t a = 0; a < kTextTableRows; ++a)
    for (size_t b = a + 1; b < kTextTableRows; ++b)
      if (kTextTable[a].key == kTextTable[b].key) return false;
  return true;
}
static_assert(KeysUnique(), "two rows of the texts table have one key");

}  // namespace texts_detail

// A row of the texts table, found by its key when the program is compiled.
class TextId {
 public:
  consteval TextId(const char* key) : row_(texts_detail::RowOf(key)) {}  // NOLINT(google-explicit-constructor)
  static constexpr TextId Row(size_t row) { return TextId(row, 0); }
  constexpr size_t RowIndex() const { return row_; }

 private:
  constexpr TextId(size_t row, int) : row_(row) {}
  size_t row_;
};

// The text of a row in a language, code page 866.
constexpr std::string_view TextIn(TextId id, Language language) {
  const size_t i = id.RowIndex() * kLanguages + static_cast<size_t>(language);
  const auto& c = texts_detail::kCompiled;
  return {c.bytes.data() + c.start[i], c.start[i + 1] - c.start[i]};
}

// The language of the run (SLIDERCRANK_LANGUAGE), and a row's text in it.
Language TextLanguage();
std::string_view Text(TextId id);
