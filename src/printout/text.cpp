// The printout as text: UTF-8 with LF line ends, as the printer shows it.
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "printout/printout.h"

namespace {
std::string Dashes(size_t n) { return std::string(n, '-'); }
}  // namespace

std::vector<std::string> BlockText(const PrintedBlock& block) {
  std::vector<std::string> lines;
  if (block.lines >= 1) lines.push_back(Dashes(kBlockSeparatorLength));
  size_t v = 0;
  for (int i = 0; i + 1 < block.lines; ++i) {
    std::string line;
    for (std::string_view label : BlockLineLabels(i)) {
      line += label;
      line += block.values[v++].text;
    }
    lines.push_back(std::move(line));
  }
  if (!block.Whole()) lines.push_back(Cp866ToUtf8(block.cut));
  return lines;
}

std::vector<std::string> LegendText(const PrintedReport& report) {
  std::vector<std::string> lines;
  for (int i = 0; i < report.legendLines; ++i) lines.emplace_back(LegendLine(i));
  if (!report.Complete() && !report.legendCut.empty()) lines.push_back(Cp866ToUtf8(report.legendCut));
  return lines;
}

std::string PrintoutText(const Printout& printout) {
  std::string text;
  auto add = [&text](const std::vector<std::string>& lines, bool whole) {
    for (size_t i = 0; i < lines.size(); ++i) {
      text += lines[i];
      if (whole || i + 1 < lines.size()) text += '\n';
    }
  };
  for (const PrintedReport& r : printout.reports) {
    for (const PrintedBlock& b : r.blocks) add(BlockText(b), b.Whole());
    add(LegendText(r), r.Complete() || r.legendCut.empty());
  }
  return text;
}

std::string CutNote(const Printout& printout) {
  std::string note;
  int shown = 0;
  int more = 0;
  for (size_t i = 0; i < printout.reports.size(); ++i) {
    const PrintedReport& r = printout.reports[i];
    if (r.Complete()) continue;
    if (shown == 3) {
      ++more;
      continue;
    }
    std::string where;
    size_t n = r.blocks.size();
    if (r.legendLines > 0 || !r.legendCut.empty()) {
      where = "in its legend";
    } else if (n > 0 && !r.blocks.back().Whole()) {
      where = "inside step block " + std::to_string(n);
    } else {
      where = "after step block " + std::to_string(n) + ", before its legend";
    }
    note += (shown++ == 0 ? "" : "; ") + std::string("report ") + std::to_string(i + 1) + " ends " + where;
  }
  if (note.empty()) return note;
  if (more > 0) note += "; and " + std::to_string(more) + " more";
  return "the printout was cut short (" + note + ")";
}

