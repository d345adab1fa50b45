// The program's texts for the page: its guide and its messages quote the
// screens from the texts table, and its Language control chooses the
// language of a run's texts.
#include <emscripten.h>

#include <string>

#include "platform/settings.h"
#include "texts/text_table.h"
#include "web/json.h"

namespace {

std::string gAnswer;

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
  for (const TextRow& row : kTextTable) {
    if (&row != kTextTable) gAnswer += ',';
    AppendJsonString(gAnswer, row.key);
    gAnswer += ":[";
    for (size_t l = 0; l < kLanguages; ++l) {
      if (l > 0) gAnswer += ',';
      AppendJsonString(gAnswer, row.text[l]);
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
