// The printed values for the web page's plots, read by the converter's own
// parser from the printer file's bytes: the page draws what the PDF would.
#include <emscripten.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "printout/printout.h"

namespace {

std::vector<double> gTable;
std::string gLabels;
std::string gJson;

void JsonString(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[(c >> 4) & 0xF];
      out += kHex[c & 0xF];
    } else {
      out += c;
    }
  }
  out += '"';
}

void JsonLines(std::string& out, const std::vector<std::string>& lines) {
  out += '[';
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += ',';
    JsonString(out, lines[i]);
  }
  out += ']';
}

}  // namespace

// The labels of a whole block's values in printed order ("t fi1 fi2 ..."),
// as the table below gives them.
extern "C" EMSCRIPTEN_KEEPALIVE const char* sc_printout_labels() {
  if (gLabels.empty()) {
    for (int line = 0; line < kBlockValueLines; ++line) {
      for (std::string_view label : BlockLineLabels(line)) {
        label.remove_prefix(label.front() == ' ' ? 1 : 0);
        label.remove_suffix(1);  // '='
        if (!gLabels.empty()) gLabels += ' ';
        gLabels += label;
      }
    }
  }
  return gLabels.c_str();
}

// Parses a printer file and gives its whole blocks as a table of doubles:
// the number of reports, then for each report the number of its whole
// blocks, 1 when its legend was printed in full (else 0), and the blocks'
// kBlockValues values each, in printed order. A file that is not a printout
// gives the reports before the point where it stops being one. The table
// stays valid until the next call; its length goes to *length.
extern "C" EMSCRIPTEN_KEEPALIVE const double* sc_printout_values(const char* bytes, int size, int* length) {
  const Printout printout = ParsePrintout(std::string_view(bytes, static_cast<size_t>(size)));
  gTable.clear();
  gTable.push_back(static_cast<double>(printout.reports.size()));
  for (const PrintedReport& report : printout.reports) {
    const size_t head = gTable.size();
    gTable.push_back(0);
    gTable.push_back(report.Complete() ? 1 : 0);
    int whole = 0;
    for (const PrintedBlock& block : report.blocks) {
      if (!block.Whole()) continue;
      for (const PrintedValue& v : block.values) gTable.push_back(v.value);
      ++whole;
    }
    gTable[head] = whole;
  }
  *length = static_cast<int>(gTable.size());
  return gTable.data();
}

// The printed text of a printer file grouped as the converter's PDF keeps it
// together, as JSON: an array of reports, each an array of its blocks'
// lines and then its legend's lines (UTF-8), e.g. [[["---", "t=..."], ...]].
// Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* sc_printout_groups(const char* bytes, int size) {
  const Printout printout = ParsePrintout(std::string_view(bytes, static_cast<size_t>(size)));
  gJson = "[";
  for (size_t r = 0; r < printout.reports.size(); ++r) {
    const PrintedReport& report = printout.reports[r];
    if (r > 0) gJson += ',';
    gJson += '[';
    for (size_t b = 0; b < report.blocks.size(); ++b) {
      if (b > 0) gJson += ',';
      JsonLines(gJson, BlockText(report.blocks[b]));
    }
    const std::vector<std::string> legend = LegendText(report);
    if (!legend.empty()) {
      if (!report.blocks.empty()) gJson += ',';
      JsonLines(gJson, legend);
    }
    gJson += ']';
  }
  gJson += ']';
  return gJson.c_str();
}
