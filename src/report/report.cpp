#include "report/report.h"

#include <string_view>

#include "kinematics/time_march.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/printer.h"
#include "report/format_fixed.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";

struct Item {
  const char* label;
  Real KinematicState::*field;
};

using K = KinematicState;

// Line 2 goes out in two statements: up to E2, then from Xm on. t comes first
// and is not a field of the state.
constexpr Item kLine2a[] = {{" fi1=", &K::fi1}, {" fi2=", &K::fi2}, {" w1=", &K::w1},
                            {" w2=", &K::w2},   {" E2=", &K::E2}};
constexpr Item kLine2b[] = {{" Xm=", &K::Xm}, {" Ym=", &K::Ym}};
constexpr Item kLine3[] = {{"Vmx=", &K::Vmx}, {" Vmy=", &K::Vmy}, {" Vm=", &K::Vm},  {" Vb=", &K::Vb},
                           {" Wmx=", &K::Wmx}, {" Wmy=", &K::Wmy}, {" Wm=", &K::Wm}};
constexpr Item kLine4[] = {{"Wb=", &K::Wb},    {" Wmn=", &K::Wmn},   {" Wmt=", &K::Wmt},
                           {" ROm=", &K::ROm}, {" Vcx1=", &K::Vcx1}, {" Vcy1=", &K::Vcy1}};
constexpr Item kLine5[] = {{"Src=", &K::Src}, {" Vrc=", &K::Vrc}, {" Wrc=", &K::Wrc},
                           {" Vcx=", &K::Vcx}, {" Vcy=", &K::Vcy}, {" Vc=", &K::Vc}};
constexpr Item kLine6[] = {{"Wcor=", &K::Wcor}, {" Wcx=", &K::Wcx},   {" Wcy=", &K::Wcy},
                           {" Wc=", &K::Wc},    {" Wcx1=", &K::Wcx1}, {" Wcy1=", &K::Wcy1}};

void AppendValue(Real v, std::string& out) { out += FormatFixed(v, 2, 2); }

// One print statement's text: the labelled values of items, then the line end
// when asked for.
template <size_t N>
const std::string& Statement(const KinematicState& s, const Item (&items)[N], bool lineEnd,
                             std::string& out) {
  out.clear();
  for (const Item& item : items) {
    out += item.label;
    AppendValue(s.*item.field, out);
  }
  if (lineEnd) out += kLineEnd;
  return out;
}

const std::string& Separator(size_t dashes, std::string& out) {
  out.assign(dashes, '-');
  out += kLineEnd;
  return out;
}

const std::string& TimeAndAngles(Real t, const KinematicState& s, std::string& out) {
  std::string rest;
  out = "t=";
  AppendValue(t, out);
  out += Statement(s, kLine2a, false, rest);
  return out;
}

}  // namespace

// Each statement has its own call of PrinterEndStatement, so that a refused
// write is reported at the statement during which it happened.
void PrintStepBlock(Real t, const KinematicState& s) {
  std::string text;
  PrinterWrite(Separator(70, text));
  PrinterEndStatement();
  PrinterWrite(TimeAndAngles(t, s, text));
  PrinterEndStatement();
  PrinterWrite(Statement(s, kLine2b, true, text));
  PrinterEndStatement();
  PrinterWrite(Statement(s, kLine3, true, text));
  PrinterEndStatement();
  PrinterWrite(Statement(s, kLine4, true, text));
  PrinterEndStatement();
  PrinterWrite(Statement(s, kLine5, true, text));
  PrinterEndStatement();
  PrinterWrite(Statement(s, kLine6, true, text));
  PrinterEndStatement();
}

void AppendStepBlock(Real t, const KinematicState& s, std::string& out) {
  std::string text;
  out += Separator(70, text);
  out += TimeAndAngles(t, s, text);
  out += Statement(s, kLine2b, true, text);
  out += Statement(s, kLine3, true, text);
  out += Statement(s, kLine4, true, text);
  out += Statement(s, kLine5, true, text);
  out += Statement(s, kLine6, true, text);
}

void PrintLegend() {
  // The C of "Точка С" and "точкой С", and the АВ and ОА, are Cyrillic letters.
  static const std::string kLine2 =
      Cp866("Краткая справка: Точка С движется по шатуну АВ; w1 угловая скорость шатуна ОА;");
  static const std::string kLine3 = Cp866("w2-угловая скорость шатуна АВ; E2-Угловое ускорение шатуна АВ;");
  static const std::string kLine4 = Cp866("Src-путь пройденый точкой С за время t, Wcor-ускорение Кориолиса");
  static const std::string kLine5 = Cp866("Vcx1,Vcy1- проекции вектора скорости Ve");
  std::string text;
  PrinterWrite(Separator(77, text));
  PrinterEndStatement();
  PrinterWrite(kLine2);
  PrinterWrite(kLineEnd);
  PrinterEndStatement();
  PrinterWrite(kLine3);
  PrinterWrite(kLineEnd);
  PrinterEndStatement();
  PrinterWrite(kLine4);
  PrinterWrite(kLineEnd);
  PrinterEndStatement();
  PrinterWrite(kLine5);
  PrinterWrite(kLineEnd);
  PrinterEndStatement();
  PrinterWrite(Separator(78, text));
  PrinterEndStatement();
}

void RunReport(const MechanismParams& p) {
  TextColor(15);
  RunTimeMarch(p, p.dt, MarchVariant::Report,
               [](Real t, Real, const KinematicState& s) { PrintStepBlock(t, s); });
  PrintLegend();
}
