// A printer file read back: the reports the printer channel appended, each a
// run of step blocks and a legend.
//
// PrintoutReader reads the file in chunks of any size and hands on, in the
// order of the file, every line, every block and legend when it ends, and
// every report when it ends; it keeps no more than the block being read.
// ParsePrintout reads a whole file into a Printout.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "report/report_layout.h"

inline constexpr int kBlockLines = 1 + kBlockValueLines;
inline constexpr size_t kBlockSeparatorLength = kBlockSeparator.size;

// The name of a value by its label: " fi1=" -> "fi1".
constexpr std::string_view ValueName(std::string_view label) {
  if (label.starts_with(' ')) label.remove_prefix(1);
  label.remove_suffix(1);
  return label;
}

// The index of a value in a block's printed order by its name ("t", "fi1",
// ...); -1 when there is none.
constexpr int PrintedValueIndex(std::string_view name) {
  int index = 0;
  for (auto line : kReportValueLines) {
    for (const ReportValue& v : line) {
      if (ValueName(v.label) == name) return index;
      ++index;
    }
  }
  return -1;
}

// A block or a legend as read, handed on when it ends: whole, or cut by a
// fault (the file ends, or a new report starts).
struct PrintoutItem {
  bool legend = false;
  Language language = Language::Russian;  // a legend's, from its first line of words
  size_t report = 0;  // the report it belongs to, from 0
  int lines = 0;      // its complete lines (kBlockLines, kLegendLines: whole)
  // The complete lines, code page 866 without line ends, then for a cut item
  // what was printed of its next line (maybe nothing).
  std::array<std::string, kBlockLines + 1> text;
  // A block's values, in printed order, of its complete lines; a value
  // beyond the range of a double is 0.
  int values = 0;
  std::array<double, kBlockValues> value{};
  struct Span {
    int line;
    size_t pos, size;
  };
  std::array<Span, kBlockValues> where{};  // where each value's text stands in `text`
  bool Whole() const { return lines == (legend ? kLegendLines : kBlockLines); }
  std::string_view CutText() const { return text[static_cast<size_t>(lines)]; }
  std::string_view ValueText(int i) const {
    return std::string_view(text[static_cast<size_t>(where[i].line)]).substr(where[i].pos, where[i].size);
  }
};

// How a report ended.
struct PrintoutReportEnd {
  size_t report = 0;
  bool complete = false;  // after its whole legend; else a fault cut it
  size_t blocks = 0;      // its blocks, whole and cut
  bool inBlock = false;   // cut inside its last block
  bool inLegend = false;  // cut inside its legend
};

// What a reader hands on. The views are valid during the call.
class PrintoutSink {
 public:
  virtual ~PrintoutSink() = default;
  // Every line of the file (code page 866, without its line end: LF or
  // CR LF); `ended` when a line end followed it.
  virtual void Line(std::string_view, bool /*ended*/) {}
  virtual void Item(const PrintoutItem&) {}
  virtual void ReportEnd(const PrintoutReportEnd&) {}
};

// A report ends anywhere when the file ends or a new report starts (a fault
// cut it); every other line must follow the block and legend lines.
class PrintoutReader {
 public:
  explicit PrintoutReader(PrintoutSink& sink) : sink_(&sink) {}
  // A reader at the same place of the same file, handing on to `sink`: what
  // it hands on at End() is what this one would, were the file to end here.
  PrintoutReader(const PrintoutReader& other, PrintoutSink& sink) : PrintoutReader(other) { sink_ = &sink; }
  // The next bytes of the file. False once the file is not a printout.
  bool Feed(std::string_view bytes);
  // The end of the file. False when it is not a printout. Nothing is read
  // after it.
  bool End();
  // Why it is not a printout, and on which line (from 1; 0 for an empty file).
  const std::string& Error() const { return error_; }
  size_t ErrorLine() const { return errorLine_; }
  size_t Reports() const { return reports_; }

 private:
  enum class Where { kBetweenItems, kInBlock, kInLegend };
  enum class Fit { kWhole, kPrefix, kNo };

  static Fit Better(Fit a, Fit b);
  static Fit FitLiteral(std::string_view expected, std::string_view s);
  static Fit FitStart(std::string_view s);
  Fit FitLegendLine(int line, std::string_view s) const;
  Fit FitValueLine(int i, std::string_view s, bool keep);
  Fit FitNext(std::string_view s, bool keep);
  void Begin(bool legend);
  void Take(std::string_view s);
  void Cut(std::string_view s);
  void EndReport(bool complete, bool inItem);
  bool Feed(std::string_view s, bool ended, const std::string_view* next);
  bool Process(std::string_view s, bool ended, const std::string_view* next);
  std::string Expected() const;

  PrintoutSink* sink_;
  Where where_ = Where::kBetweenItems;
  bool reportOpen_ = false;  // the last report takes more blocks (it has no legend yet)
  size_t reports_ = 0;
  size_t blocks_ = 0;        // of the last report
  bool havePrevious_ = false;
  double previousT_ = 0;     // t of the last report's last whole block
  PrintoutItem item_;        // the block or legend being read
  std::array<double, kBlockValues> lineValue_{};  // the values of a line being fitted
  std::array<PrintoutItem::Span, kBlockValues> lineWhere_{};
  int lineValues_ = 0;
  size_t lineNumber_ = 0;
  size_t bytes_ = 0;
  bool failed_ = false;
  std::string partial_;  // a line not ended yet
  std::string line_;     // a whole line waiting for the one after it
  bool haveLine_ = false;
  std::string error_;
  size_t errorLine_ = 0;
};

// Notes about a printout, from its reports' ends: reports cut short, and
// reports without a block (the march skipped every step).
struct PrintoutNotes {
  size_t cut = 0;
  std::vector<std::string> cutPlaces;  // the first three: "report 2 ends inside step block 5"
  size_t empty = 0;
  std::vector<size_t> emptyReports;    // the first five, from 1
  void Add(const PrintoutReportEnd& end);
};
// One line about where the printout was cut, for a note ("" when it was not).
std::string CutNote(const PrintoutNotes& notes);
// One line naming the reports that have no time steps ("" when there is none).
std::string NoStepsNote(const PrintoutNotes& notes);

// A whole printout in memory.
struct PrintedValue {
  std::string_view label;  // as printed, without the leading blank: "t", "fi1", ...
  std::string text;        // as printed: "-0.26"
  double value = 0;
  int line = 0;            // 0 to 4: the value line of the block it is on
};

struct PrintedBlock {
  // The values of the complete lines, in printed order; all 33 in a whole block.
  std::vector<PrintedValue> values;
  int lines = 0;     // complete lines, the separator included (kBlockLines: a whole block)
  std::string cut;   // a cut block: what was printed of its next line (code page 866)
  bool Whole() const { return lines == kBlockLines; }
  // The value under a label; 0 when the block lacks it.
  double Value(std::string_view label) const;
};

struct PrintedReport {
  std::vector<PrintedBlock> blocks;
  int legendLines = 0;     // complete legend lines (kLegendLines: the report ended normally)
  std::string legendCut;   // a cut legend: what was printed of its next line
  Language legendLanguage = Language::Russian;  // as its first line of words has it
  bool Complete() const { return legendLines == kLegendLines; }
};

struct Printout {
  std::vector<PrintedReport> reports;
  PrintoutNotes notes;
  std::string error;  // not a printout: why (then reports holds what came before)
  size_t errorLine = 0;
  bool Cut() const;   // some report ends before its legend does
};

// Reads a printer file: code page 866 text with CR LF (or LF) line ends.
Printout ParsePrintout(std::string_view bytes);

// The labels of line 2 + i of a block, each with the blank that precedes it.
std::vector<std::string_view> BlockLineLabels(int i);

// The text as printed, UTF-8 with LF line ends.
std::string PrintoutText(const Printout& printout);
// Appends a line of the file as text: UTF-8, and an LF when it ended.
void AppendPrintoutLine(std::string& out, std::string_view line, bool ended);

inline std::string CutNote(const Printout& printout) { return CutNote(printout.notes); }

bool operator==(const PrintedValue& a, const PrintedValue& b);
bool operator==(const PrintedBlock& a, const PrintedBlock& b);
bool operator==(const PrintedReport& a, const PrintedReport& b);
