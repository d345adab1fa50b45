// A printer file read back: the reports the printer channel appended, each a
// run of step blocks and a legend.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The five lines of labelled values that follow a block's separator, and the
// legend, as printed (UTF-8).
inline constexpr int kBlockValueLines = 5;
inline constexpr int kBlockLines = 1 + kBlockValueLines;
inline constexpr int kBlockValues = 33;
inline constexpr int kLegendLines = 6;
inline constexpr size_t kBlockSeparatorLength = 70;

// Labels of line 2 + i of a block, each with the blank that precedes it.
const std::vector<std::string_view>& BlockLineLabels(int i);
// Line i (0 to 5) of the legend.
std::string_view LegendLine(int i);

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
  bool Complete() const { return legendLines == kLegendLines; }
};

struct Printout {
  std::vector<PrintedReport> reports;
  std::string error;  // not a printout: why (then reports holds what came before)
  size_t errorLine = 0;
  bool Cut() const;   // some report ends before its legend does
};

// Reads a printer file: code page 866 text with CR LF (or LF) line ends.
// A report may end anywhere when the file ends or a new report starts (a
// fault cut it); everything else must follow the block and legend lines.
Printout ParsePrintout(std::string_view bytes);

// The text as printed, UTF-8 with LF line ends.
std::string PrintoutText(const Printout& printout);
// The lines of one block and of a legend, as printed (UTF-8, no line ends);
// the last one of a cut block or legend is its cut line.
std::vector<std::string> BlockText(const PrintedBlock& block);
std::vector<std::string> LegendText(const PrintedReport& report);

// One line about where the printout was cut, for a note ("" when it was not).
std::string CutNote(const Printout& printout);

bool operator==(const PrintedValue& a, const PrintedValue& b);
bool operator==(const PrintedBlock& a, const PrintedBlock& b);
bool operator==(const PrintedReport& a, const PrintedReport& b);
