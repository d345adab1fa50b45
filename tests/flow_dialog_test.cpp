/*
 * Feeds scripted keystrokes to ReadParameters and checks the values it returns, the text and
 * colours it leaves on screen and the pauses it makes. Start installs a backend with the keys and
 * resets the shared gScreen, so it has to run before each ReadParameters. The final screen is then
 * read from gScreen itself; a screen that a later attempt has replaced is read from the copy taken
 * at a pause.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform_support.h"
#include "flow/dialog.h"
#include "platform/backends/backend.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/present.h"
#include "platform/screen.h"

namespace {

// Keys from a string; keeps a copy of the text screen at every pause.
class RecordingBackend final : public ScriptedDisplay {
 public:
  using ScriptedDisplay::ScriptedDisplay;
  // The argument is a moment on the clock, not a length, so the length is worked out and the
  // screen copied before the base class waits.
  void Wait(double untilMs) override {
    pauses.push_back({static_cast<uint32_t>(untilMs - NowMs()), gScreen});
    ScriptedDisplay::Wait(untilMs);
  }

  struct ShownPause {
    uint32_t ms;
    ScreenState screen;
  };
  std::vector<ShownPause> pauses;
};

// On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row is erased
// and "" comes back.
std::string Row(const ScreenState& s, int row) {  // 1-based, UTF-8, trailing blanks cut
  std::string t;
  for (const auto& cell : s.cells[row - 1]) t += static_cast<char>(cell.ch);
  return Cp866ToUtf8(t.erase(t.find_last_not_of(' ') + 1));
}

int Colour(const ScreenState& s, int col, int row) { return s.cells[row - 1][col - 1].colour; }

// In the order of the prompts: OA, AB, R, ФИ1o, ФИ2, AM, G, E, t, dt. They pass both rules: OA 1
// is below AB 2, and AM 1.5 is not above it.
const std::vector<std::string> kValues = {"1", "2", "0.2", "0.5", "-0.2", "1.5", "0.1", "1", "0.5", "0.1"};

// Ends each value with Enter; confirm is the answer to the closing question, "" for an attempt
// that stops before it.
std::string Keys(const std::vector<std::string>& values, const std::string& confirm = "\n") {
  std::string keys;
  for (const auto& v : values) keys += v + "\n";
  return keys + confirm;
}

// The colour is set back to 7 because a finished dialog leaves 15 behind, which would carry over
// into the next test.
RecordingBackend* Start(const std::string& keys) {
  auto* backend = new RecordingBackend(keys);
  InstallBackend(backend);
  gScreen = ScreenState{};
  StartPresent();
  TextColor(7);
  return backend;
}

TEST(Dialog, ScreenTextsColoursAndPositions) {
  RecordingBackend* b = Start(Keys(kValues));
  MechanismParams p = ReadParameters();
  EXPECT_EQ(p.OA.ToDouble(), 1);
  EXPECT_EQ(p.AB.ToDouble(), 2);
  // -0.2 has no exact binary form, so the expected value goes through Real too and gets the same
  // rounding; 1, 2 and 1.5 are exact.
  EXPECT_EQ(p.fi2o.ToDouble(), Real::FromDouble(-0.2).ToDouble());
  EXPECT_EQ(p.AM.ToDouble(), 1.5);
  EXPECT_EQ(p.dt.ToDouble(), Real::FromDouble(0.1).ToDouble());
  EXPECT_EQ(CurrentTextColor(), 15);

  const ScreenState& s = gScreen;
  EXPECT_EQ(Row(s, 1), "      ПРОГРАММА ДЛЯ РАСЧЕТА ХАРАКТЕРИСТИК КРИВОШИПНО-ШАТУННОГО МЕХАНИЗМА.");
  EXPECT_EQ(Colour(s, 7, 1), 13);
  EXPECT_EQ(Row(s, 2), "");
  EXPECT_EQ(Row(s, 3), "Введите с клавиатуры следующиe значения:");
  EXPECT_EQ(Colour(s, 1, 3), 12);
  const char* rows[] = {"Длину стержня OA, OA=1",
                        "Длину стержня AB, AB=2",
                        "Радиус колеса R, R=0.2",
                        "Начальный угол ФИ1o, ФИ1o=0.5",
                        "Значение угла ФИ2, ФИ2=-0.2",
                        "Длину АМ, AM=1.5",
                        "Коэффициент перед уравнением Sr=Sr(t), G=0.1",
                        "Угловое ускорение E(эпсилон), E=1",
                        "Конечное значение времени t, t=0.5",
                        "Шаг изменения времени дельтаt, dt=0.1"};
  for (int i = 0; i < 10; ++i) {
    int row = 5 + i;
    EXPECT_EQ(Row(s, row), rows[i]);
    std::string text = Row(s, row);
    // Searched in CP866, where a byte is a column; in UTF-8 a Cyrillic letter takes two. For
    // "Длину стержня OA, OA=1" eq is 20 and label 17, counted from 0, so column 18 is the blank
    // before the name, 21 the "=" and 22 the typed 1.
    size_t eq = Cp866(text).rfind('=');
    size_t label = Cp866(text).rfind(' ', eq);
    EXPECT_EQ(Colour(s, 1, row), 10) << row;
    EXPECT_EQ(Colour(s, static_cast<int>(label) + 1, row), 13) << row;
    EXPECT_EQ(Colour(s, static_cast<int>(eq) + 1, row), 13) << row;
    EXPECT_EQ(Colour(s, static_cast<int>(eq) + 2, row), 14) << row;
  }
  EXPECT_EQ(Row(s, 15), "");
  EXPECT_EQ(Row(s, 16), "ВСЕ ВЕРНО ? , ДА-<ENTER>,НЕТ-<ESC>");
  EXPECT_EQ(Colour(s, 1, 16), 13);
  EXPECT_EQ(s.cursorRow + 1, 17);
  EXPECT_EQ(s.cursorCol + 1, 1);
  // The 2000 ms pause before the screen, then the 300 ms of the beep.
  ASSERT_EQ(b->pauses.size(), 2u);
  EXPECT_EQ(b->pauses[0].ms, 2000u);
  EXPECT_EQ(b->pauses[1].ms, 300u);
}

TEST(Dialog, BrokenRulesShowTheirMessageThenStartAgain) {
  struct Case {
    std::vector<std::string> typed;  // the attempt that breaks a rule
    int messageRow;
    const char* message;
  };
  // The message takes the row after the last value typed: prompts start at row 5, so two values
  // put it on row 7 and six on row 11.
  const Case cases[] = {
      {{"1", "1"}, 7, "ОШИБКА, ОА должно бать < АВ"},                      // AB equal to OA
      {{"1", "2", "0.2", "0.5", "-0.2", "2.5"}, 11, "ОШИБКА, AM не может быть > АВ"},
  };
  for (const Case& c : cases) {
    // No confirming Enter after the broken attempt: the question is not reached, and the key would
    // be left over for the next attempt.
    RecordingBackend* b = Start(Keys(c.typed, "") + Keys(kValues));
    ReadParameters();
    // Pauses: 2000, beep, 2000 with the message on screen, beep.
    ASSERT_EQ(b->pauses.size(), 4u);
    const ScreenState& shown = b->pauses[2].screen;
    EXPECT_EQ(b->pauses[2].ms, 2000u);
    EXPECT_EQ(Row(shown, c.messageRow), c.message);
    EXPECT_EQ(Colour(shown, 1, c.messageRow), 14);
    EXPECT_EQ(Row(shown, c.messageRow + 1), "");  // nothing asked after the broken rule
    EXPECT_EQ(Row(gScreen, 5), "Длину стержня OA, OA=1");  // asked anew
  }
}

// OA -5 is below AB 1, as the comparison looks at no sign, and AM 1 equals AB 1, which only a
// greater AM would break.
TEST(Dialog, RulesAllowNegativeLengthsAndAmEqualToAb) {
  Start(Keys({"-5", "1", "0", "0", "0", "1", "0", "0", "0", "0"}));
  MechanismParams p = ReadParameters();
  EXPECT_EQ(p.OA.ToDouble(), -5);
  EXPECT_EQ(p.AM.ToDouble(), 1);
}

TEST(Dialog, EscAtTheConfirmationKeepsTheScreenForThePauseAndAsksAgain) {
  std::vector<std::string> first = kValues;
  // A different OA tells the attempts apart: 0.5 on the kept screen, 1 in the result.
  first[0] = "0.5";
  RecordingBackend* b = Start(Keys(first, "\x1b") + Keys(kValues));
  MechanismParams p = ReadParameters();
  EXPECT_EQ(p.OA.ToDouble(), 1);
  ASSERT_EQ(b->pauses.size(), 4u);
  EXPECT_EQ(Row(b->pauses[2].screen, 5), "Длину стержня OA, OA=0.5");
  EXPECT_EQ(Row(b->pauses[2].screen, 16), "ВСЕ ВЕРНО ? , ДА-<ENTER>,НЕТ-<ESC>");
}

TEST(Dialog, EmptyRowsShiftTheLaterPrompts) {
  std::vector<std::string> values = kValues;
  // Each Enter moves down a row even when nothing was typed, so R's value lands on row 9 and the
  // closing question on 18 instead of 16.
  values[2] = "\n  \n0.2";  // two empty rows before R
  Start(Keys(values));
  ReadParameters();
  EXPECT_EQ(Row(gScreen, 7), "Радиус колеса R, R=");
  EXPECT_EQ(Row(gScreen, 8), "");
  EXPECT_EQ(Row(gScreen, 9), "0.2");
  EXPECT_EQ(Row(gScreen, 10), "Начальный угол ФИ1o, ФИ1o=0.5");
  EXPECT_EQ(Row(gScreen, 18), "ВСЕ ВЕРНО ? , ДА-<ENTER>,НЕТ-<ESC>");
}

TEST(Dialog, FunctionKeyConfirmsAndLeavesItsScanCodePending) {
  // The length 2 is needed because the string starts with a zero byte, where a plain C string
  // would end.
  Start(Keys(kValues, std::string("\0\x3b", 2)));
  ReadParameters();
  EXPECT_EQ(ReadKey(), 0x3b);  // returned at once: the key stream is used up
}

}  // namespace
