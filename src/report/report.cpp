#include "report/report.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>
#include <span>
#include <string_view>

#include "kinematics/time_march.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/printer.h"
#include "platform/csv.h"
#include "report/format_fixed.h"
#include "report/report_layout.h"
#include "report/shortest_text.h"

namespace {

using Line = std::span<const ReportValue>;

// The text of one print statement, built in place: at most seven labelled
// values of kFixedTextMax characters and a line end.
class Statement {
 public:
  Statement() {}  // user-provided: Statement() leaves the text unset, no zeroing of it
  Statement& Add(std::string_view text) {
    char* to = text_ + size_;
    const size_t n = text.size();
    // Labels and line ends are 2 to 8 characters: two overlapping copies of
    // fixed size, no call.
    if (n >= 4 && n <= 8) {
      std::memcpy(to, text.data(), 4);
      std::memcpy(to + n - 4, text.data() + n - 4, 4);
    } else if (n >= 2 && n < 4) {
      std::memcpy(to, text.data(), 2);
      std::memcpy(to + n - 2, text.data() + n - 2, 2);
    } else {
      std::memcpy(to, text.data(), n);
    }
    size_ += n;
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

// The rows of the report as data: the report's number, the run's ten
// parameters, t, then every value of the block in its order under its
// printed label. The final time is tEnd, not the dialog's t, which would
// clash with the time column.
struct ParamColumn {
  std::string_view name;
  Real MechanismParams::*field;
};
constexpr ParamColumn kParamColumns[] = {
    {"OA", &MechanismParams::OA},     {"AB", &MechanismParams::AB},     {"R", &MechanismParams::R},
    {"fi1o", &MechanismParams::fi1o}, {"fi2o", &MechanismParams::fi2o}, {"AM", &MechanismParams::AM},
    {"G", &MechanismParams::G},       {"E", &MechanismParams::E},       {"tEnd", &MechanismParams::tEnd},
    {"dt", &MechanismParams::dt}};

uint64_t gTableNumber = 0;  // the report's number in the rows
// The parameters' cells, each after its separator: the same in every row of a report.
char gParamCells[std::size(kParamColumns) * (1 + kShortestTextMax)];
size_t gParamCellsSize = 0;

// A row: the number, the parameters, t and the block's values, each cell
// after its separator, and the line feed.
constexpr size_t kRowMax = 20 + (std::size(kParamColumns) + kBlockValues) * (1 + kShortestTextMax) + 1;
static_assert(kRowMax <= kCsvLongestRow);

std::string_view Name(std::string_view label) {  // " fi1=" -> "fi1"
  if (label.starts_with(' ')) label.remove_prefix(1);
  label.remove_suffix(1);
  return label;
}

void WriteDataHeader() {
  std::string_view names[1 + std::size(kParamColumns) + kBlockValues];
  size_t n = 0;
  names[n++] = "report";
  for (const ParamColumn& column : kParamColumns) names[n++] = column.name;
  for (Line line : kReportValueLines)
    for (const ReportValue& item : line) names[n++] = item.field != nullptr ? Name(item.label) : "t";
  CsvHeader({names, n});
}

// The table of one report: its number, the header row when the file starts
// here, and the texts of the parameters.
void BeginData(const MechanismParams& p) {
  bool header;
  gTableNumber = CsvBegin(header);
  if (header) WriteDataHeader();
  char* cell = gParamCells;
  for (const ParamColumn& column : kParamColumns) {
    *cell++ = kCsvSeparator;
    cell += ShortestTextTo(p.*column.field, cell);
  }
  gParamCellsSize = static_cast<size_t>(cell - gParamCells);
}

// The row is written in place, into the file's buffer.
void WriteDataRow(Real t, const KinematicState& s) {
  char* const row = CsvRow(kRowMax);
  char* p = std::to_chars(row, row + 20, gTableNumber).ptr;
  p = std::copy_n(gParamCells, gParamCellsSize, p);
  for (Line line : kReportValueLines)
    for (const ReportValue& item : line) {
      *p++ = kCsvSeparator;
      p += ShortestTextTo(item.field != nullptr ? s.*item.field : t, p);
    }
  *p++ = '\n';
  CsvRowEnd(p);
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
  for (int i = 0; i < kLegendLines; ++i) {
    PrinterWrite(LegendLine(i, TextLanguage()));
    PrinterWrite(kReportLineEnd);
    PrinterEndStatement();
  }
}

void RunReport(const MechanismParams& p) {
  TextColor(15);
  const bool data = CsvOn();
  if (data) BeginData(p);
  RunTimeMarch(p, p.dt, MarchVariant::Report, [data](Real t, Real, const KinematicState& s) {
    PrintStepBlock(t, s);
    if (data) WriteDataRow(t, s);
  }, KeepResponsive);
  PrintLegend();
  if (data) CsvEnd();
}
