// The printer file as the page shows it: its text for the printer panel and
// the printed values for the plots and the print view, read by the
// converter's own parser, so that the page draws what the PDF would. The
// page's printer file only grows; this module reads it on from where it
// stopped each time the page asks (the file is the page's, web/printer_file.js).
#include <emscripten.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp866.h"
#include "platform/settings.h"
#include "printout/printout.h"
#include "web/json.h"

namespace {

// What an update hands on: the reports that got whole blocks or ended.
struct ReportNews {
  size_t report = 0;
  std::vector<double> values;  // the new whole blocks' values, kBlockValues each
  bool ended = false, complete = false;
};

class Collector final : public PrintoutSink {
 public:
  std::vector<ReportNews> news;

  void Item(const PrintoutItem& item) override {
    ReportNews& r = At(item.report);
    if (item.legend || !item.Whole()) return;
    r.values.insert(r.values.end(), item.value.begin(), item.value.end());
  }
  void ReportEnd(const PrintoutReportEnd& end) override {
    ReportNews& r = At(end.report);
    r.ended = true;
    r.complete = end.complete;
  }

 private:
  ReportNews& At(size_t report) {
    if (news.empty() || news.back().report != report) news.emplace_back().report = report;
    return news.back();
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

// An update reads at most this much, so that the page's task stays short;
// the answer says when there is more.
constexpr size_t kUpdateBytes = 256 * 1024;

Collector gCollector;
PrintoutReader gReader{gCollector};
int gFile = -1;
std::string gOpenLine;  // the file's last line while no line end has followed it
std::string gAnswer;

int OpenPrinterFile() { return open(kDefaultPrinterFile, O_RDONLY); }

}  // namespace

// The labels of a whole block's values in printed order: a JSON array
// ["t", "fi1", ...].
extern "C" EMSCRIPTEN_KEEPALIVE const char* sc_printout_labels() {
  gAnswer = "[";
  for (int line = 0; line < kBlockValueLines; ++line) {
    for (std::string_view label : BlockLineLabels(line)) {
      if (gAnswer.size() > 1) gAnswer += ',';
      AppendJsonString(gAnswer, ValueName(label));
    }
  }
  gAnswer += ']';
  return gAnswer.c_str();
}

// What has been printed since the last call (the printer file from its
// start at the first):
//   {"text": the lines ended since, as text (UTF-8, LF line ends),
//    "open": the last line while no line end has followed it,
//    "reports": [{"report": R (from 0), "values": [the new whole blocks'
//                 values, kBlockValues each in printed order, one array],
//                 "ended": true once the report has ended, "complete": true
//                 when it ended with its whole legend}, ...],
//    "more": true when there is more to read at once}
// Once the file is not a printout, only the text goes on.
extern "C" EMSCRIPTEN_KEEPALIVE const char* sc_printout_update() {
  if (gFile < 0) gFile = OpenPrinterFile();
  static std::array<char, 64 * 1024> buffer;
  std::string text;
  size_t total = 0;
  ssize_t n = 0;
  while (total < kUpdateBytes && (n = read(gFile, buffer.data(), buffer.size())) > 0) {
    total += static_cast<size_t>(n);
    std::string_view bytes(buffer.data(), static_cast<size_t>(n));
    gReader.Feed(bytes);
    for (size_t lf; (lf = bytes.find('\n')) != std::string_view::npos; bytes.remove_prefix(lf + 1)) {
      std::string_view line = bytes.substr(0, lf);
      if (!gOpenLine.empty()) {
        gOpenLine.append(line);
        line = gOpenLine;
      }
      if (line.ends_with('\r')) line.remove_suffix(1);
      AppendPrintoutLine(text, line, true);
      gOpenLine.clear();
    }
    gOpenLine.append(bytes);
  }
  std::string_view open = gOpenLine;
  if (open.ends_with('\r')) open.remove_suffix(1);
  std::string openText;
  AppendPrintoutLine(openText, open, false);

  gAnswer = "{\"text\":";
  AppendJsonString(gAnswer, text);
  gAnswer += ",\"open\":";
  AppendJsonString(gAnswer, openText);
  gAnswer += ",\"reports\":[";
  for (const ReportNews& r : gCollector.news) {
    if (gAnswer.back() != '[') gAnswer += ',';
    gAnswer += "{\"report\":" + std::to_string(r.report) + ",\"values\":[";
    for (size_t i = 0; i < r.values.size(); ++i) {
      if (i > 0) gAnswer += ',';
      AppendJsonNumber(gAnswer, r.values[i]);
    }
    gAnswer += "],\"ended\":";
    gAnswer += r.ended ? "true" : "false";
    gAnswer += ",\"complete\":";
    gAnswer += r.complete ? "true" : "false";
    gAnswer += '}';
  }
  gCollector.news.clear();
  gAnswer += "],\"more\":";
  gAnswer += n > 0 ? "true" : "false";
  gAnswer += '}';
  return gAnswer.c_str();
}

// The printed text of the printer file grouped as the converter's PDF keeps
// it together: a JSON array of reports, each an array of its blocks' and
// legend's lines (UTF-8), e.g. [[["---", "t=..."], ...]].
extern "C" EMSCRIPTEN_KEEPALIVE const char* sc_printout_groups() {
  Grouper grouper;
  PrintoutReader reader(grouper);
  const int fd = OpenPrinterFile();
  static std::array<char, 64 * 1024> buffer;
  bool printout = true;
  for (ssize_t n; printout && (n = read(fd, buffer.data(), buffer.size())) > 0;)
    printout = reader.Feed(std::string_view(buffer.data(), static_cast<size_t>(n)));
  close(fd);
  if (printout) reader.End();
  gAnswer = "[";
  for (size_t r = 0; r < grouper.reports.size(); ++r) {
    if (r > 0) gAnswer += ',';
    gAnswer += '[';
    for (size_t i = 0; i < grouper.reports[r].size(); ++i) {
      if (i > 0) gAnswer += ',';
      gAnswer += '[';
      const std::vector<std::string>& lines = grouper.reports[r][i];
      for (size_t k = 0; k < lines.size(); ++k) {
        if (k > 0) gAnswer += ',';
        AppendJsonString(gAnswer, lines[k]);
      }
      gAnswer += ']';
    }
    gAnswer += ']';
  }
  gAnswer += ']';
  return gAnswer.c_str();
}
