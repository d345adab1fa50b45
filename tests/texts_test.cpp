// The texts table: every language's line fits the cells of the Russian line
// it replaces, holds nothing but printable ASCII outside Russian, and keeps
// the keys of the questions in the same order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp866.h"
#include "texts/texts.h"

namespace {

std::vector<std::string> Keys(std::string_view text) {  // "<ENTER>", "<ESC>", ... in order
  std::vector<std::string> keys;
  for (size_t open = text.find('<'); open != std::string_view::npos; open = text.find('<', open + 1)) {
    const size_t close = text.find('>', open);
    if (close != std::string_view::npos) keys.emplace_back(text.substr(open, close - open + 1));
  }
  return keys;
}

TEST(Texts, EveryLanguageFitsTheRussianLinesCells) {
  for (size_t r = 0; r < kTextTableRows; ++r) {
    const TextRow& row = kTextTable[r];
    const std::string_view russian = TextIn(TextId::Row(r), Language::Russian);
    EXPECT_EQ(Cp866ToUtf8(russian), row.text[0]) << row.key;
    for (size_t l = 1; l < kLanguages; ++l) {
      const std::string_view text = TextIn(TextId::Row(r), static_cast<Language>(l));
      const std::string where = std::string(row.key) + " in " + std::string(kLanguageCodes[l]);
      if (row.fit == TextFit::kSameWidth) {
        EXPECT_EQ(text.size(), russian.size()) << where;
      } else {
        EXPECT_LE(text.size(), russian.size()) << where;
      }
      // A text that is made up to its width ends in blanks, never in more
      // text than the table gives.
      EXPECT_TRUE(text.starts_with(row.text[l])) << where;
      for (unsigned char c : text) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << where << ": byte " << int{c};
      EXPECT_EQ(Keys(text).size(), Keys(russian).size()) << where;
    }
  }
}

TEST(Texts, TheKeysOfTheQuestionsKeepTheirForms) {
  struct Case {
    TextId id;
    const char* russian;
    const char* english;
  };
  const Case cases[] = {
      {"all-correct", "ДА-<ENTER>,НЕТ-<ESC>", "YES-<ENTER>,NO-<ESC>"},
      {"print-keys", "ДА-<ENTER> , НЕТ-<ESC>", "YES-<ENTER> , NO-<ESC>"},
      {"work-again", "ДА <ENTER>, НЕТ <ESC>", "YES <ENTER>, NO <ESC>"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(TextIn(c.id, Language::Russian).ends_with(Cp866(c.russian))) << c.russian;
    EXPECT_TRUE(TextIn(c.id, Language::English).ends_with(c.english)) << c.english;
  }
}

}  // namespace
