// The text mirror of the screen, as a display that mirrors it hears it: the
// lines said in order through a title, a dialog pass with a broken rule and
// an animation with its print question; the current line as it changes; the
// values on request; the language of the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/animation.h"
#include "display/title.h"
#include "flow/dialog.h"
#include "platform_support.h"
#include "platform/backends/backend.h"
#include "platform/console.h"
#include "platform/graph.h"
#include "platform/mirror.h"
#include "platform/present.h"
#include "platform/screen.h"
#include "platform/settings.h"
#include "platform/text_out.h"
#include "sample_mechanism.h"

namespace {

// A watched display with keys from a string ('#' asks for the values where
// it stands); it records what the mirror gives it.
class MirrorBackend final : public ScriptedDisplay {
 public:
  using ScriptedDisplay::ScriptedDisplay;
  bool Watched() const override { return true; }
  std::optional<int> TakeKey() override {
    if (NextKey() != '#') return ScriptedDisplay::TakeKey();
    ScriptedDisplay::TakeKey();
    MirrorReadValues();
    return std::nullopt;
  }

  bool MirrorsText() const override { return true; }
  void SayLine(std::string_view utf8, std::string_view lang) override {
    said.emplace_back(utf8);
    langs.emplace_back(lang);
  }
  void ShowCurrentLine(std::string_view utf8, std::string_view) override {
    if (current.empty() || current.back() != utf8) current.emplace_back(utf8);
  }

  std::vector<std::string> said, langs, current;
};

MirrorBackend* Start(const std::string& keys, Language language = Language::Russian) {
  auto* b = new MirrorBackend(keys);
  InstallBackend(b);
  gScreen = ScreenState{};
  gSettings = Settings{};
  gSettings.language = language;
  StartPresent();
  ResetTextScreen();
  return b;
}

// The lines said from the first that starts with `first`, up to `n` of them.
std::vector<std::string> From(const std::vector<std::string>& said, const std::string& first, size_t n) {
  for (size_t i = 0; i < said.size(); ++i) {
    if (said[i].starts_with(first)) {
      return std::vector<std::string>(said.begin() + static_cast<long>(i),
                                      said.begin() + static_cast<long>(std::min(said.size(), i + n)));
    }
  }
  return {};
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

const std::string kValues = "1\n2\n0.2\n0.5\n-0.2\n1.5\n0.1\n1\n0.5\n0.1\n";

TEST(Mirror, SaysTheDialogLineByLine) {
  // A broken rule (AB below OA), then the ten values and the confirmation.
  MirrorBackend* b = Start("1\n0.5\n" + kValues + "\n");
  ReadParameters();
  EXPECT_EQ(From(b->said, "ПРОГРАММА", 6), (std::vector<std::string>{
      "ПРОГРАММА ДЛЯ РАСЧЕТА ХАРАКТЕРИСТИК КРИВОШИПНО-ШАТУННОГО МЕХАНИЗМА.",
      "Введите с клавиатуры следующиe значения:",
      "Длину стержня OA, OA=",
      "Длину стержня OA, OA=1",
      "Длину стержня AB, AB=",
      "Длину стержня AB, AB=0.5",
  }));
  EXPECT_EQ(From(b->said, "ОШИБКА", 4), (std::vector<std::string>{
      "ОШИБКА, ОА должно бать < АВ",
      "ПРОГРАММА ДЛЯ РАСЧЕТА ХАРАКТЕРИСТИК КРИВОШИПНО-ШАТУННОГО МЕХАНИЗМА.",
      "Введите с клавиатуры следующиe значения:",
      "Длину стержня OA, OA=",
  }));
  EXPECT_EQ(From(b->said, "Шаг изменения времени дельтаt, dt=0.1", 2), (std::vector<std::string>{
      "Шаг изменения времени дельтаt, dt=0.1",
      "ВСЕ ВЕРНО ? , ДА-<ENTER>,НЕТ-<ESC>",
  }));
  // Each line once: the prompts twice, as the dialog asks twice.
  EXPECT_EQ(std::count(b->said.begin(), b->said.end(), "Длину стержня OA, OA="), 2);
  EXPECT_EQ(std::count(b->said.begin(), b->said.end(), "Длину стержня AB, AB=2"), 1);
  EXPECT_EQ(b->said.back(), "ВСЕ ВЕРНО ? , ДА-<ENTER>,НЕТ-<ESC>");
  // The current line follows the typing.
  EXPECT_EQ(From(b->current, "Шаг изменения времени дельтаt, dt=", 5), (std::vector<std::string>{
      "Шаг изменения времени дельтаt, dt=", "Шаг изменения времени дельтаt, dt=0",
      "Шаг изменения времени дельтаt, dt=0.", "Шаг изменения времени дельтаt, dt=0.1",
      "ВСЕ ВЕРНО ? , ДА-<ENTER>,НЕТ-<ESC>"}));
  for (const std::string& lang : b->langs) EXPECT_EQ(lang, "ru");
}

TEST(Mirror, SaysTheTitleTheSceneTitleAndThePrintQuestion) {
  MirrorBackend* b = Start("\r");
  int driver = 0, mode = 0;
  InitGraph(driver, mode, "");
  ShowTitleScreen();
  CloseGraph();
  EXPECT_EQ(b->said, (std::vector<std::string>{"\"TORVIKAN\"", "ist am Besten", "\"МЕРАЛИС\"", "програма",
                                               "расчета кривошипно шатунного", "механизма", "Quorvel Gmbh",
                                               "Die Gruppe 5K7m", "\"TORVIKAN\"", "\"ЗЕЛВИКА\"", "1993"}));
  EXPECT_EQ(b->current.back(), "\"TORVIKAN\" ist am Besten \"МЕРАЛИС\"");  // the large lines

  // The animation; at its print question the values are asked for, then
  // Esc answers.
  b = Start("#\x1b");
  const MechanismParams p = SampleMechanism(0.5, 0.1);
  EXPECT_FALSE(RunAnimation(p));
  ASSERT_EQ(b->said.size(), 5u);
  EXPECT_EQ(b->said[0], "Кривошипно-шатунный механизм");  // once, with the first page
  EXPECT_EQ(std::vector<std::string>(b->said.begin() + 1, b->said.begin() + 4),
            (std::vector<std::string>{"Будете печатать результаты", "Вычислений на принтере ?",
                                      "ДА-<ENTER> , НЕТ-<ESC>"}));
  // Asked for, the value strip of the last page.
  const std::string& strip = b->said[4];
  EXPECT_TRUE(strip.starts_with("Vb= ") && strip.find(" Wb=") != std::string::npos &&
              strip.find(" Wmn=") != std::string::npos)
      << strip;
  // While the pages are shown the current line is the strip, then the question.
  EXPECT_EQ(b->current.front(), "Кривошипно-шатунный механизм");
  EXPECT_TRUE(Has(b->current, strip));
  EXPECT_GE(b->current.size(), 4u);  // the strip changes from page to page
  EXPECT_EQ(b->current.back(), "Будете печатать результаты Вычислений на принтере ? ДА-<ENTER> , НЕТ-<ESC>");
}

TEST(Mirror, SpeaksTheLanguageOfTheRun) {
  MirrorBackend* b = Start(kValues + "\n", Language::English);
  ReadParameters();
  EXPECT_EQ(b->said.back(), "ALL CORRECT? YES-<ENTER>,NO-<ESC>");
  ASSERT_EQ(b->langs.size(), b->said.size());
  for (const std::string& lang : b->langs) EXPECT_EQ(lang, "en");
  gSettings.language = Language::Russian;
}

}  // namespace
