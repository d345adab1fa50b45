#include "flow/dialog.h"

#include <string>

#include "platform/console.h"
#include "platform/cp866.h"

namespace {

struct Prompt {
  std::string_view description;
  std::string_view label;
  Real MechanismParams::*field;
};

// A text converted at compile time, with static storage.
template <auto text>
constexpr std::string_view Text = text.View();

// The Latin "e" closing "следующиe" and the Latin symbols are intended.
constexpr Prompt kPrompts[] = {
    {Text<"Длину стержня OA,"_cp866>, Text<" OA="_cp866>, &MechanismParams::OA},
    {Text<"Длину стержня AB,"_cp866>, Text<" AB="_cp866>, &MechanismParams::AB},
    {Text<"Радиус колеса R,"_cp866>, Text<" R="_cp866>, &MechanismParams::R},
    {Text<"Начальный угол ФИ1o,"_cp866>, Text<" ФИ1o="_cp866>, &MechanismParams::fi1o},
    {Text<"Значение угла ФИ2,"_cp866>, Text<" ФИ2="_cp866>, &MechanismParams::fi2o},
    {Text<"Длину АМ,"_cp866>, Text<" AM="_cp866>, &MechanismParams::AM},
    {Text<"Коэффициент перед уравнением Sr=Sr(t),"_cp866>, Text<" G="_cp866>, &MechanismParams::G},
    {Text<"Угловое ускорение E(эпсилон),"_cp866>, Text<" E="_cp866>, &MechanismParams::E},
    {Text<"Конечное значение времени t,"_cp866>, Text<" t="_cp866>, &MechanismParams::tEnd},
    {Text<"Шаг изменения времени дельтаt,"_cp866>, Text<" dt="_cp866>, &MechanismParams::dt},
};

std::array<std::string, 10> gConfirmed;

// One attempt; false when a rule is broken or the values are refused.
bool TryReadParameters(MechanismParams& p) {
  std::array<std::string, 10> texts;
  Delay(2000);
  ClrScr();
  Beep();
  TextColor(13);
  GotoXY(7, 1);
  WriteLn("ПРОГРАММА ДЛЯ РАСЧЕТА ХАРАКТЕРИСТИК КРИВОШИПНО-ШАТУННОГО МЕХАНИЗМА."_cp866);
  WriteLn();
  TextColor(12);
  WriteLn("Введите с клавиатуры следующиe значения:"_cp866);
  WriteLn();
  for (const Prompt& prompt : kPrompts) {
    TextColor(10);
    Write(prompt.description);
    TextColor(13);
    Write(prompt.label);
    TextColor(14);
    p.*prompt.field = ReadReal();
    texts[static_cast<size_t>(&prompt - kPrompts)] = LastRealText();
    if (prompt.field == &MechanismParams::AB && !CrankShorterThanRod(p)) {
      WriteLn("ОШИБКА, ОА должно бать < АВ"_cp866);
      return false;
    }
    if (prompt.field == &MechanismParams::AM && !PointMOnRod(p)) {
      WriteLn("ОШИБКА, AM не может быть > АВ"_cp866);
      return false;
    }
  }
  TextColor(13);
  WriteLn();
  WriteLn("ВСЕ ВЕРНО ? , ДА-<ENTER>,НЕТ-<ESC>"_cp866);
  if (ReadKey() == 27) return false;
  gConfirmed = texts;
  return true;
}

}  // namespace

Real MechanismParams::*DialogField(int i) { return kPrompts[i].field; }

// Compared on the values as read, at full precision; equal lengths break
// the first rule.
bool CrankShorterThanRod(const MechanismParams& p) { return p.AB > p.OA; }
bool PointMOnRod(const MechanismParams& p) { return p.AM <= p.AB; }

const std::array<std::string, 10>& ConfirmedTexts() { return gConfirmed; }

MechanismParams ReadParameters() {
  MechanismParams p;
  while (!TryReadParameters(p)) {
  }
  TextColor(15);
  return p;
}
