#include "report/report.h"

#include <cstring>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kinematics/time_march.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/printer.h"
#include "platform/scripting/csv.h"
#include "report/format_fixed.h"
#include "report/report_layout.h"
#include "report/shortest_text.h"

namespace {

using Line = std::span<const ReportValue>;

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
  // Values [Begin, End) of a line of the layout, unrolled.
  template <size_t Begin, size_t End, size_t N>
  Statement& Add(const KinematicState& s, const ReportValue (&line)[N]) {
    static_assert(Begin < End && End <= N && End - Begin <= 7);
    for (size_t i = Begin; i < End; ++i) Add(line[i].label).Add(s.*line[i].field);
    return *this;
  }
  template <size_t N>
  Statement& Add(const KinematicState& s, const ReportValue (&line)[N]) {
    return Add<0, N>(s, line);
  }
  std::string_view View() const { return {text_, size_}; }

 private:
  char text_[7 * (8 + kFixedTextMax) + 2];
  size_t size_ = 0;
};

constexpr size_t kLine2End = std::size(kReportLine2);

// The rows of the report as data: the report's number, t, then every value of
// the block in its order under its printed label.
unsigned gReportRuns = 0;
std::vector<std::string> gCells;

std::string_view Name(std::string_view label) {  // " fi1=" -> "fi1"
  if (label.starts_with(' ')) label.remove_prefix(1);
  label.remove_suffix(1);
  return label;
}

void WriteDataHeader() {
  gCells.assign({"pass", "t"});
  for (Line line : kReportValueLines)
    for (const ReportValue& item : line)
      if (item.field != nullptr) gCells.emplace_back(Name(item.label));
  CsvRow(gCells);
}

void WriteDataRow(Real t, const KinematicState& s) {
  gCells.clear();
  gCells.push_back(std::to_string(gReportRuns));
  gCells.push_back(ShortestText(t));
  for (Line line : kReportValueLines)
    for (const ReportValue& item : line)
      if (item.field != nullptr) gCells.push_back(ShortestText(s.*item.field));
  CsvRow(gCells);
}

}  // namespace

// Each statement has its own call of PrinterEndStatement, so that a refused
// write is reported at the statement during which it happened.
void PrintStepBlock(Real t, const KinematicState& s) {
  PrinterWrite(Statement().Add(kBlockSeparator).Add(kReportLineEnd).View());
  PrinterEndStatement();
  PrinterWrite(Statement().Add(kReportLine2[0].label).Add(t).Add<1, kReportLine2Split>(s, kReportLine2).View());
  PrinterEndStatement();
  PrinterWrite(Statement().Add<kReportLine2Split, kLine2End>(s, kReportLine2).Add(kReportLineEnd).View());
  PrinterEndStatement();
  PrinterWrite(Statement().Add(s, kReportLine3).Add(kReportLineEnd).View());
  PrinterEndStatement();
  PrinterWrite(Statement().Add(s, kReportLine4).Add(kReportLineEnd).View());
  PrinterEndStatement();
  PrinterWrite(Statement().Add(s, kReportLine5).Add(kReportLineEnd).View());
  PrinterEndStatement();
  PrinterWrite(Statement().Add(s, kReportLine6).Add(kReportLineEnd).View());
  PrinterEndStatement();
}

void PrintLegend() {
  for (std::string_view line : kLegend) {
    PrinterWrite(line);
    PrinterWrite(kReportLineEnd);
    PrinterEndStatement();
  }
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
  });
  PrintLegend();
  if (data) CsvEnd();
}
