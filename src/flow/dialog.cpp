#include "flow/dialog.h"

#include <string>

#include "platform/console.h"
#include "platform/cp866.h"

namespace {

struct Prompt {
  const char* description;
  const char* label;
  Real MechanismParams::*field;
};

// The Latin "e" closing "следующиe" and the Latin symbols are intended.
constexpr Prompt kPrompts[] = {
    {"Длину стержня OA,", " OA=", &MechanismParams::OA},
    {"Длину стержня AB,", " AB=", &MechanismParams::AB},
    {"Радиус колеса R,", " R=", &MechanismParams::R},
    {"Начальный угол ФИ1o,", " ФИ1o=", &MechanismParams::fi1o},
    {"Значение угла ФИ2,", " ФИ2=", &MechanismParams::fi2o},
    {"Длину АМ,", " AM=", &MechanismParams::AM},
    {"Коэффициент перед уравнением Sr=Sr(t),", " G=", &MechanismParams::G},
    {"Угловое ускорение E(эпсилон),", " E=", &MechanismParams::E},
    {"Конечное значение времени t,", " t=", &MechanismParams::tEnd},
    {"Шаг изменения времени дельтаt,", " dt=", &MechanismParams::dt},
};

// One attempt; false when a rule is broken or the values are refused.
bool TryReadParameters(MechanismParams& p) {
  Delay(2000);
  ClrScr();
  Beep();
  TextColor(13);
  GotoXY(7, 1);
  WriteLn(Cp866("ПРОГРАММА ДЛЯ РАСЧЕТА ХАРАКТЕРИСТИК КРИВОШИПНО-ШАТУННОГО МЕХАНИЗМА."));
  WriteLn();
  TextColor(12);
  WriteLn(Cp866("Введите с клавиатуры следующиe значения:"));
  WriteLn();
  for (const Prompt& prompt : kPrompts) {
    TextColor(10);
    Write(Cp866(prompt.description));
    TextColor(13);
    Write(Cp866(prompt.label));
    TextColor(14);
    p.*prompt.field = ReadReal();
    if (prompt.field == &MechanismParams::AB && !(p.AB > p.OA)) {
      WriteLn(Cp866("ОШИБКА, ОА должно бать < АВ"));
      return false;
    }
    if (prompt.field == &MechanismParams::AM && !(p.AM <= p.AB)) {
      WriteLn(Cp866("ОШИБКА, AM не может быть > АВ"));
      return false;
    }
  }
  TextColor(13);
  WriteLn();
  WriteLn(Cp866("ВСЕ ВЕРНО ? , ДА-<ENTER>,НЕТ-<ESC>"));
  return ReadKey() != 27;
}

}  // namespace

MechanismParams ReadParameters() {
  MechanismParams p;
  while (!TryReadParameters(p)) {
  }
  TextColor(15);
  return p;
}
