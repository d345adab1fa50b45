// The printout as text: UTF-8 with LF line ends, as the printer shows it.
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "printout/printout.h"

namespace {

// The lines of one block and of a legend, as printed (code page 866, no line
// ends); the last one of a cut block or legend is its cut line.
std::vector<std::string> BlockLines(const PrintedBlock& block) {
  std::vector<std::string> lines;
  if (block.lines >= 1) lines.emplace_back(kBlockSeparator);
  size_t v = 0;
  for (int i = 0; i + 1 < block.lines; ++i) {
    std::string line;
    for (const ReportValue& item : kReportValueLines[i]) {
      line += item.label;
      line += block.values[v++].text;
    }
    lines.push_back(std::move(line));
  }
  if (!block.Whole()) lines.push_back(block.cut);
  return lines;
}

std::vector<std::string> LegendLines(const PrintedReport& report) {
  std::vector<std::string> lines;
  for (int i = 0; i < report.legendLines; ++i) lines.emplace_back(LegendLine(i, report.legendLanguage));
  if (!report.Complete() && !report.legendCut.empty()) lines.push_back(report.legendCut);
  return lines;
}

}  // namespace

// Runs of ASCII (every block line is one) go over at once.
void AppendPrintoutLine(std::string& out, std::string_view line, bool ended) {
  while (!line.empty()) {
    size_t ascii = 0;
    while (ascii < line.size() && static_cast<unsigned char>(line[ascii]) < 0x80) ++ascii;
    out.append(line.substr(0, ascii));
    if (ascii == line.size()) break;
    AppendUtf8(out, Cp866ToUnicode(static_cast<uint8_t>(line[ascii])));
    line.remove_prefix(ascii + 1);
  }
  if (ended) out += '\n';
}

std::string PrintoutText(const Printout& printout) {
  std::string text;
  auto add = [&text](const std::vector<std::string>& lines, bool whole) {
    for (size_t i = 0; i < lines.size(); ++i) AppendPrintoutLine(text, lines[i], whole || i + 1 < lines.size());
  };
  for (const PrintedReport& r : printout.reports) {
    for (const PrintedBlock& b : r.blocks) add(BlockLines(b), b.Whole());
    add(LegendLines(r), r.Complete() || r.legendCut.empty());
  }
  return text;
}
