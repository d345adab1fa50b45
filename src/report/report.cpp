#include "report/report.h"

#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kinematics/time_march.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/printer.h"
#include "platform/csv.h"
#include "report/format_fixed.h"
#include "report/shortest_text.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";

struct Item {
  std::string_view label;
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

// The text of one print statement, built in place: at most seven labelled
// values of kFixedTextMax characters and a line end.
class Statement {
 public:
  Statement& Add(std::string_view text) {
    std::memcpy(text_ + size_, text.data(), text.size());
    size_ += text.size();
    return *this;
  }
  Statement& Add(Real value) {
    size_ += static_cast<size_t>(FormatFixedTo(value, 2, text_ + size_));
    return *this;
  }
  template <size_t N>
  Statement& Add(const KinematicState& s, const Item (&items)[N]) {
    static_assert(N <= 7);
    for (const Item& item : items) Add(item.label).Add(s.*item.field);
    return *this;
  }
  Statement& Dashes(size_t count) {
    std::memset(text_ + size_, '-', count);
    size_ += count;
    return *this;
  }
  std::string_view View() const { return {text_, size_}; }

 private:
  char text_[7 * (8 + kFixedTextMax) + 2];
  size_t size_ = 0;
};

// The rows of the report as data: the report's number, t, then every value of
// the block in its order under its printed label.
constexpr std::span<const Item> kBlockLines[] = {kLine2a, kLine2b, kLine3, kLine4, kLine5, kLine6};

unsigned gReportRuns = 0;
std::vector<std::string> gCells;

std::string_view Name(std::string_view label) {  // " fi1=" -> "fi1"
  if (label.starts_with(' ')) label.remove_prefix(1);
  label.remove_suffix(1);
  return label;
}

void WriteDataHeader() {
  gCells.assign({"pass", "t"});
  for (auto line : kBlockLines)
    for (const Item& item : line) gCells.emplace_back(Name(item.label));
  CsvRow(gCells);
}

void WriteDataRow(Real t, const KinematicState& s) {
  gCells.clear();
  gCells.push_back(std::to_string(gReportRuns));
  gCells.push_back(ShortestText(t));
  for (auto line : kBlockLines)
    for (const Item& item : line) gCells.push_back(ShortestText(s.*item.field));
  CsvRow(gCells);
}

}  // namespace

// Each statement has its own call of PrinterEndStatement, so that a refused
// write is reported at the statement during which it happened.
void PrintStepBlock(Real t, const KinematicState& s) {
  PrinterWrite(Statement().Dashes(70).Add(kLineEnd).View());
  PrinterEndStatement();
  PrinterWrite(Statement().Add("t=").Add(t).Add(s, kLine2a).View());
  PrinterEndStatement();
  PrinterWrite(Statement().Add(s, kLine2b).Add(kLineEnd).View());
  PrinterEndStatement();
  PrinterWrite(Statement().Add(s, kLine3).Add(kLineEnd).View());
  PrinterEndStatement();
  PrinterWrite(Statement().Add(s, kLine4).Add(kLineEnd).View());
  PrinterEndStatement();
  PrinterWrite(Statement().Add(s, kLine5).Add(kLineEnd).View());
  PrinterEndStatement();
  PrinterWrite(Statement().Add(s, kLine6).Add(kLineEnd).View());
  PrinterEndStatement();
}

void AppendStepBlock(Real t, const KinematicState& s, std::string& out) {
  out += Statement().Dashes(70).Add(kLineEnd).View();
  out += Statement().Add("t=").Add(t).Add(s, kLine2a).View();
  out += Statement().Add(s, kLine2b).Add(kLineEnd).View();
  out += Statement().Add(s, kLine3).Add(kLineEnd).View();
  out += Statement().Add(s, kLine4).Add(kLineEnd).View();
  out += Statement().Add(s, kLine5).Add(kLineEnd).View();
  out += Statement().Add(s, kLine6).Add(kLineEnd).View();
}

void PrintLegend() {
  // The C of "Точка С" and "точкой С", and the АВ and ОА, are Cyrillic letters.
  static constexpr auto kLegend2 =
      "Краткая справка: Точка С движется по шатуну АВ; w1 угловая скорость шатуна ОА;"_cp866;
  static constexpr auto kLegend3 = "w2-угловая скорость шатуна АВ; E2-Угловое ускорение шатуна АВ;"_cp866;
  static constexpr auto kLegend4 = "Src-путь пройденый точкой С за время t, Wcor-ускорение Кориолиса"_cp866;
  static constexpr auto kLegend5 = "Vcx1,Vcy1- проекции вектора скорости Ve"_cp866;
  PrinterWrite(Statement().Dashes(77).Add(kLineEnd).View());
  PrinterEndStatement();
  PrinterWrite(kLegend2);
  PrinterWrite(kLineEnd);
  PrinterEndStatement();
  PrinterWrite(kLegend3);
  PrinterWrite(kLineEnd);
  PrinterEndStatement();
  PrinterWrite(kLegend4);
  PrinterWrite(kLineEnd);
  PrinterEndStatement();
  PrinterWrite(kLegend5);
  PrinterWrite(kLineEnd);
  PrinterEndStatement();
  PrinterWrite(Statement().Dashes(78).Add(kLineEnd).View());
  PrinterEndStatement();
}

void RunReport(const MechanismParams& p) {
  TextColor(15);
  ++gReportRuns;
  const bool data = CsvOn();
  if (data) {
    CsvBegin();
    WriteDataHeader();
  }
  RunTimeMarch(p, p.dt, MarchVariant::Report, [data](Real t, Real, const KinematicState& s) {
    PrintStepBlock(t, s);
    if (data) WriteDataRow(t, s);
  }, KeepResponsive);
  PrintLegend();
  if (data) CsvEnd();
}
