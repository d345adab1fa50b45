// Every text with words that the program's screens and its printer show, in
// every language: one row per text, keyed by what it says, one column per
// language in the order of platform/language.h. The texts are UTF-8 here and
// code page 866 in the program (texts/texts.h converts them when it is
// compiled; a character without a code page 866 form does not compile).
//
// The Russian column is the program's own text, byte for byte, with its
// slips and its Latin letters among the Cyrillic ones: the "e" closing
// "следующиe", the OA, AB and R of the first prompts, the o of "ФИ1o", the
// AM of the second rule and ENTER and ESC are Latin; the АМ of "Длину АМ,",
// both words of the first rule's "ОА < АВ", the АВ of the second rule and
// the С, АВ and ОА of the legend are Cyrillic.
//
// Every other column takes the place of the Russian line on the same row
// and column of the screen, in the same colours, so it must fit the Russian
// line's cells: `kWithin`, at most as many characters; `kSameWidth`, as
// many (blanks are added to a shorter text), for a text that something
// follows on its row (a prompt's description, its label and then the typed
// value). Symbols (OA=, Vb, Wcor, ...) stay as they are in every language,
// with ФИ as FI, and the keys keep their forms (YES-<ENTER>, NO-<ESC>).
#pragma once

#include <string_view>

#include "platform/language.h"

enum class TextFit { kWithin, kSameWidth };

struct TextRow {
  std::string_view key;
  TextFit fit;
  std::string_view text[kLanguages];  // UTF-8
};

inline constexpr TextRow kTextTable[] = {
    // The title screen, centred on its lines (size 4, 2 and 1).
    {"title-name", TextFit::kWithin, {"\"TORVIKAN\"", "\"TORVIKAN\""}},
    {"title-motto", TextFit::kWithin, {"ist am Besten", "ist am Besten"}},
    {"title-product", TextFit::kWithin, {"\"МЕРАЛИС\"", "\"MERALIS\""}},
    {"title-program", TextFit::kWithin, {"програма", "program"}},
    {"title-computing", TextFit::kWithin, {"расчета кривошипно шатунного", "computing a slider-crank"}},
    {"title-mechanism", TextFit::kWithin, {"механизма", "mechanism"}},
    {"title-maker", TextFit::kWithin, {"Quorvel Gmbh", "Quorvel Gmbh"}},
    {"title-group", TextFit::kWithin, {"Die Gruppe 5K7m", "Die Gruppe 5K7m"}},
    {"title-author", TextFit::kWithin, {"\"ЗЕЛВИКА\"", "\"ZELVIKA\""}},
    {"title-year", TextFit::kWithin, {"1993", "1993"}},

    // The dialog: its heading from column 7 of row 1, the instruction, then
    // each value's description (colour 10) and label (colour 13), the typed
    // value right behind the label.
    {"dialog-heading",
     TextFit::kWithin,
     {"ПРОГРАММА ДЛЯ РАСЧЕТА ХАРАКТЕРИСТИК КРИВОШИПНО-ШАТУННОГО МЕХАНИЗМА.",
      "PROGRAM COMPUTING THE CHARACTERISTICS OF A SLIDER-CRANK MECHANISM."}},
    {"type-the-values", TextFit::kWithin, {"Введите с клавиатуры следующиe значения:", "Type in the following values:"}},
    {"length-oa", TextFit::kSameWidth, {"Длину стержня OA,", "Crank length OA,"}},
    {"label-oa", TextFit::kSameWidth, {" OA=", " OA="}},
    {"length-ab", TextFit::kSameWidth, {"Длину стержня AB,", "Rod length AB,"}},
    {"label-ab", TextFit::kSameWidth, {" AB=", " AB="}},
    {"radius-r", TextFit::kSameWidth, {"Радиус колеса R,", "Wheel radius R,"}},
    {"label-r", TextFit::kSameWidth, {" R=", " R="}},
    {"angle-fi1o", TextFit::kSameWidth, {"Начальный угол ФИ1o,", "Initial angle FI1o,"}},
    {"label-fi1o", TextFit::kSameWidth, {" ФИ1o=", " FI1o="}},
    {"angle-fi2", TextFit::kSameWidth, {"Значение угла ФИ2,", "Rod angle FI2,"}},
    {"label-fi2", TextFit::kSameWidth, {" ФИ2=", " FI2="}},
    {"length-am", TextFit::kSameWidth, {"Длину АМ,", "Dist. AM,"}},
    {"label-am", TextFit::kSameWidth, {" AM=", " AM="}},
    {"coefficient-g", TextFit::kSameWidth, {"Коэффициент перед уравнением Sr=Sr(t),", "Coefficient in the equation Sr=Sr(t),"}},
    {"label-g", TextFit::kSameWidth, {" G=", " G="}},
    {"acceleration-e", TextFit::kSameWidth, {"Угловое ускорение E(эпсилон),", "Crank angular acceleration E,"}},
    {"label-e", TextFit::kSameWidth, {" E=", " E="}},
    {"final-time", TextFit::kSameWidth, {"Конечное значение времени t,", "Final value of the time t,"}},
    {"label-t", TextFit::kSameWidth, {" t=", " t="}},
    {"time-step", TextFit::kSameWidth, {"Шаг изменения времени дельтаt,", "Time step delta t,"}},
    {"label-dt", TextFit::kSameWidth, {" dt=", " dt="}},
    // The two rules' messages, in the echo's yellow under the value just typed.
    {"rule-oa-below-ab", TextFit::kWithin, {"ОШИБКА, ОА должно бать < АВ", "ERROR, OA must be < AB"}},
    {"rule-am-not-above-ab", TextFit::kWithin, {"ОШИБКА, AM не может быть > АВ", "ERROR, AM cannot be > AB"}},
    {"all-correct", TextFit::kWithin, {"ВСЕ ВЕРНО ? , ДА-<ENTER>,НЕТ-<ESC>", "ALL CORRECT? YES-<ENTER>,NO-<ESC>"}},

    // The animation: the title line (size 2, from x = 100), the value strip
    // under the mechanism (each value drawn right behind its label), and the
    // print question over the last frame, at x = 20.
    {"scene-title", TextFit::kWithin, {"Кривошипно-шатунный механизм", "Slider-crank mechanism"}},
    {"strip-vb", TextFit::kSameWidth, {"Vb= ", "Vb= "}},
    {"strip-wb", TextFit::kSameWidth, {" Wb=", " Wb="}},
    {"strip-vm", TextFit::kSameWidth, {" Vm=", " Vm="}},
    {"strip-wm", TextFit::kSameWidth, {" Wm=", " Wm="}},
    {"strip-wmt", TextFit::kSameWidth, {" Wmt=", " Wmt="}},
    {"strip-wmn", TextFit::kSameWidth, {"  Wmn=", "  Wmn="}},
    {"print-the-results", TextFit::kWithin, {"Будете печатать результаты", "Print the computed results"}},
    {"on-the-printer", TextFit::kWithin, {"Вычислений на принтере ?", "on the printer?"}},
    {"print-keys", TextFit::kWithin, {"ДА-<ENTER> , НЕТ-<ESC>", "YES-<ENTER> , NO-<ESC>"}},

    // The final question, from column 15 of row 5.
    {"work-again", TextFit::kWithin, {"Будете работать еще ?. ДА <ENTER>, НЕТ <ESC>", "Work again? YES <ENTER>, NO <ESC>"}},

    // The printout's legend, lines 2 to 5 (between its dashed lines).
    {"legend-point-c",
     TextFit::kWithin,
     {"Краткая справка: Точка С движется по шатуну АВ; w1 угловая скорость шатуна ОА;",
      "Notes: point C moves along connecting rod AB; w1-angular velocity of crank OA;"}},
    {"legend-w2-e2",
     TextFit::kWithin,
     {"w2-угловая скорость шатуна АВ; E2-Угловое ускорение шатуна АВ;",
      "w2-angular velocity of rod AB; E2-angular acceleration of AB;"}},
    {"legend-src-wcor",
     TextFit::kWithin,
     {"Src-путь пройденый точкой С за время t, Wcor-ускорение Кориолиса",
      "Src-path travelled by C in time t, Wcor-Coriolis acceleration"}},
    {"legend-ve", TextFit::kWithin, {"Vcx1,Vcy1- проекции вектора скорости Ve", "Vcx1,Vcy1- x,y of transport velocity Ve"}},

    // The words of the motion overlay's key, after each mark's sample.
    {"key-velocity", TextFit::kWithin, {"скорость", "velocity"}},
    {"key-acceleration", TextFit::kWithin, {"ускорение", "accel."}},
    {"key-not-to-scale", TextFit::kWithin, {"не в масштабе", "not to scale"}},
    {"key-cut", TextFit::kWithin, {"обрезан краем", "cut at edge"}},
    {"key-parallelogram", TextFit::kWithin, {"параллелограмм", "parallelogram"}},
    {"key-rates", TextFit::kWithin, {"угловые", "angular"}},
    {"key-centre", TextFit::kWithin, {"мгн. центр скоростей", "instantaneous centre"}},
    {"key-paths", TextFit::kWithin, {"траектории M, C", "paths of M, C"}},
    {"key-curvature", TextFit::kWithin, {"центр кривизны M", "M's curv. centre"}},
};
