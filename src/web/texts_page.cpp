// The program's texts for the page: its guide and its messages quote the
// screens from the texts table, and its Language control chooses the
// language of a run's texts.
#include <emscripten.h>

#include <array>
#include <cstdint>
#include <string>

#include "platform/cp866.h"
#include "platform/settings.h"
#include "texts/texts.h"
#include "web/json.h"

namespace {

std::string gAnswer;

// The table's keys one after the other, and each text's own cells (without
// the blanks that make it up to its width), made when this is compiled: the
// texts are read from the program's own compiled table (texts/texts.h), so
// that the module holds no second copy of them.
constexpr size_t KeyBytes() {
  size_t n = 0;
  for (const TextRow& row : kTextTable) n += row.key.size();
  return n;
}

struct PageTable {
  std::array<char, KeyBytes()> keys{};
  std::array<uint16_t, kTextTableRows + 1> keyStart{};  // key r runs from keyStart[r] to keyStart[r + 1]
  std::array<uint16_t, kTextTableRows * kLanguages> cells{};
};

consteval PageTable MakePageTable() {
  PageTable t;
  size_t at = 0;
  for (size_t r = 0; r < kTextTableRows; ++r) {
    t.keyStart[r] = static_cast<uint16_t>(at);
    for (char c : kTextTable[r].key) t.keys[at++] = c;
    for (size_t l = 0; l < kLanguages; ++l)
      t.cells[r * kLanguages + l] = static_cast<uint16_t>(texts_detail::Cells(kTextTable[r].text[l]));
  }
  t.keyStart[kTextTableRows] = static_cast<uint16_t>(at);
  return t;
}

constexpr PageTable kPageTable = MakePageTable();

}  // namespace

// The texts table as the program's sources hold it (UTF-8, without the
// blanks that make a text up to its width):
// {"languages":["ru","en"],"texts":{"work-again":["Будете ...","Work again? ..."],...}}.
extern "C" EMSCRIPTEN_KEEPALIVE const char* sc_page_texts() {
  gAnswer = "{\"languages\":[";
  for (size_t l = 0; l < kLanguages; ++l) {
    if (l > 0) gAnswer += ',';
    AppendJsonString(gAnswer, kLanguageCodes[l]);
  }
  gAnswer += "],\"texts\":{";
  const PageTable& t = kPageTable;
  for (size_t r = 0; r < kTextTableRows; ++r) {
    if (r > 0) gAnswer += ',';
    AppendJsonString(gAnswer, {t.keys.data() + t.keyStart[r], size_t{t.keyStart[r + 1]} - t.keyStart[r]});
    gAnswer += ":[";
    for (size_t l = 0; l < kLanguages; ++l) {
      if (l > 0) gAnswer += ',';
      const std::string_view text = TextIn(TextId::Row(r), static_cast<Language>(l));
      AppendJsonString(gAnswer, Cp866ToUtf8(text.substr(0, t.cells[r * kLanguages + l])));
    }
    gAnswer += ']';
  }
  gAnswer += "}}";
  return gAnswer.c_str();
}

// The language of the run's texts, as SLIDERCRANK_LANGUAGE takes it, from
// its next text on: {"ok":true}, or {"why":...} when it is refused (the
// language stays).
extern "C" EMSCRIPTEN_KEEPALIVE const char* sc_page_set_language(const char* code) {
  const char* why = nullptr;
  Language language = gSettings.language;
  if (ParseLanguage(code, language, why)) {
    gSettings.language = language;
    why = nullptr;
  }
  gAnswer = JsonVerdict(why);
  return gAnswer.c_str();
}
