// The printed values for the web page's plots and print view, read by the
// converter's own parser from the printer file's bytes: the page draws what
// the PDF would. The page's printer file only grows, so the reader is fed
// each time with what has been printed since (a run's module reads it from
// its start).
#include <emscripten.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp866.h"
#include "printout/printout.h"

namespace {

struct Report {
  std::vector<double> values;  // the whole blocks' values, kBlockValues each
  bool complete = false;
};

// What the reader hands on: the whole blocks' values, and each report's end.
class Collector final : public PrintoutSink {
 public:
  std::vector<Report> reports;

  void Item(const PrintoutItem& item) override {
    ReportAt(item.report);
    if (item.legend || !item.Whole()) return;
    std::vector<double>& v = reports[item.report].values;
    v.insert(v.end(), item.value.begin(), item.value.end());
  }
  void ReportEnd(const PrintoutReportEnd& end) override { ReportAt(end.report).complete = end.complete; }

 private:
  Report& ReportAt(size_t report) {
    if (reports.size() <= report) reports.resize(report + 1);
    return reports[report];
  }
};

// The lines of every block and legend as printed, for the print view.
class Grouper final : public PrintoutSink {
 public:
  std::vector<std::vector<std::vector<std::string>>> reports;  // reports, their items, the items' lines

  void Item(const PrintoutItem& item) override {
    if (reports.size() <= item.report) reports.resize(item.report + 1);
    std::vector<std::string> lines;
    for (int i = 0; i < item.lines; ++i) lines.push_back(Cp866ToUtf8(item.text[static_cast<size_t>(i)]));
    if (!item.Whole() && !item.CutText().empty()) lines.push_back(Cp866ToUtf8(item.CutText()));
    reports[item.report].push_back(std::move(lines));
  }
};

Collector gCollector;
PrintoutReader gReader{gCollector};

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

// Reads the `size` bytes printed since the last call (the printer file from
// its start at the first) and gives its whole blocks so far as a table of
// doubles: the number of reports, then for each report the number of its
// whole blocks, 1 when its legend was printed in full (else 0), and the
// blocks' kBlockValues values each, in printed order. Once the file is not a
// printout, the reports before that point. The table stays valid until the
// next call; its length goes to *length.
extern "C" EMSCRIPTEN_KEEPALIVE const double* sc_printout_values(const char* bytes, int size, int* length) {
  gReader.Feed(std::string_view(bytes, static_cast<size_t>(size)));
  gTable.clear();
  gTable.push_back(static_cast<double>(gCollector.reports.size()));
  for (const Report& r : gCollector.reports) {
    gTable.push_back(static_cast<double>(r.values.size() / kBlockValues));
    gTable.push_back(r.complete ? 1 : 0);
    gTable.insert(gTable.end(), r.values.begin(), r.values.end());
  }
  *length = static_cast<int>(gTable.size());
  return gTable.data();
}

// The printed text of a printer file grouped as the converter's PDF keeps it
// together, as JSON: an array of reports, each an array of its blocks' and
// legend's lines (UTF-8), e.g. [[["---", "t=..."], ...]]. Valid until the
// next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* sc_printout_groups(const char* bytes, int size) {
  Grouper grouper;
  PrintoutReader reader(grouper);
  if (reader.Feed(std::string_view(bytes, static_cast<size_t>(size)))) reader.End();
  gJson = "[";
  for (size_t r = 0; r < grouper.reports.size(); ++r) {
    if (r > 0) gJson += ',';
    gJson += '[';
    for (size_t i = 0; i < grouper.reports[r].size(); ++i) {
      if (i > 0) gJson += ',';
      gJson += '[';
      const std::vector<std::string>& lines = grouper.reports[r][i];
      for (size_t k = 0; k < lines.size(); ++k) {
        if (k > 0) gJson += ',';
        JsonString(gJson, lines[k]);
      }
      gJson += ']';
    }
    gJson += ']';
  }
  gJson += ']';
  return gJson.c_str();
}
