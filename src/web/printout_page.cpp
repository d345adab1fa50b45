// The printer file as the page shows it: its text for the printer panel, the
// points of its plots and its blocks for the print view, read by the
// converter's own parser and plotted by its plot layout, so that the
// page draws what the PDF would. It keeps the plot points of the report
// being read, a few per point of a panel's width, and nothing of the rest.
// The page's printer file only grows; this module reads it on from where it
// stopped each time the page asks (the file is the page's, web/printer_file.js).
#include <emscripten.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp866.h"
#include "platform/output_names.h"
#include "printout/plot_layout.h"
#include "printout/printout.h"
#include "web/json.h"
#include "web/printer_file.h"

namespace {

// The page's plots get at most this many runs of steps a curve (two points
// each): a few per point of a panel's width.
constexpr size_t kPageRuns = 512;

// An update reads at most this much, so that the page's task stays short
// (a few tens of milliseconds on a slow phone); the answer says when there
// is more.
constexpr size_t kUpdateBytes = 24 * 1024;

std::string gAnswer;

void AppendTicks(std::string& out, const AxisTicks& ticks) {
  out += "{\"first\":";
  AppendJsonNumber(out, ticks.first);
  out += ",\"last\":";
  AppendJsonNumber(out, ticks.last);
  out += ",\"step\":";
  AppendJsonNumber(out, ticks.step);
  out += ",\"labels\":[";
  for (int i = 0, n = ticks.Intervals(); i <= n && i <= 1000; ++i) {
    if (i > 0) out += ',';
    AppendJsonString(out, TickLabel(ticks.Tick(i), ticks));
  }
  out += "]}";
}

void AppendPoint(std::string& out, PlotPoint p) {
  AppendJsonNumber(out, p.t);
  out += ',';
  AppendJsonNumber(out, p.v);
}

// The plot points of the report being read, and how much of them the page
// has been given.
class ReportPlots {
 public:
  size_t report = 0;
  PlotPoints points{kPageRuns};

  bool Changed() const { return points.Steps() != sentSteps_; }

  // The report as the page's plots take it (sc_printout_update): its axes
  // and what its curves got since the last time, from the run `from` on
  // (the runs before it are as the page has them; after a halving of the
  // runs, from the first).
  bool sentComplete = false;

  void Append(std::string& out, bool ended, bool complete) {
    const size_t from = points.RunLength() != sentRunLength_ || sentRuns_ == 0 ? 0 : sentRuns_ - 1;
    out += "{\"report\":" + std::to_string(report) + ",\"blocks\":" + std::to_string(points.Steps());
    out += ended ? ",\"ended\":true" : ",\"ended\":false";
    out += complete ? ",\"complete\":true" : ",\"complete\":false";
    if (points.Steps() > 0) {
      out += ",\"from\":" + std::to_string(from) + ",\"panels\":[";
      for (const PlotPanel& panel : kPlotPanels) {
        const PanelAxes axes = PlotAxes(panel, points);
        if (&panel != kPlotPanels.data()) out += ',';
        out += "{\"t\":";
        AppendTicks(out, axes.t);
        out += ",\"v\":";
        AppendTicks(out, axes.v);
        out += ",\"curves\":[";
        for (int c : panel.curves) {
          if (c != panel.curves[0]) out += ',';
          out += "{\"first\":[";
          AppendPoint(out, points.First(c));
          out += "],\"last\":[";
          AppendPoint(out, points.Last(c));
          out += "],\"runs\":[";
          for (size_t k = from; k < points.Runs(); ++k) {
            for (PlotPoint p : points.RunExtremes(c, k)) {
              if (out.back() != '[') out += ',';
              AppendPoint(out, p);
            }
          }
          out += "]}";
        }
        out += "]}";
      }
      out += ']';
    }
    out += '}';
    sentComplete = complete;
    sentSteps_ = points.Steps();
    sentRuns_ = points.Runs();
    sentRunLength_ = points.RunLength();
  }

 private:
  uint64_t sentSteps_ = 0;
  size_t sentRuns_ = 0;
  uint64_t sentRunLength_ = 1;
};

// What the reader hands on: the plot points of the report being read, and
// the last news of the reports that ended, as the page gets them.
class Plotter final : public PrintoutSink {
 public:
  ReportPlots open;
  std::string ended;  // the reports that ended since the last update, as ReportPlots::Append writes them

  void Item(const PrintoutItem& item) override {
    Start(item.report);
    if (!item.legend && item.Whole()) AddPlotStep(open.points, item);
  }
  void ReportEnd(const PrintoutReportEnd& end) override {
    Start(end.report);
    if (!ended.empty()) ended += ',';
    open.Append(ended, true, end.complete);
    Start(end.report + 1);
  }

 private:
  void Start(size_t report) {
    if (report == open.report) return;
    open = ReportPlots{};
    open.report = report;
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

Plotter gPlotter;
PrintoutReader gReader{gPlotter};
int gFile = -1;
std::string gOpenLine;  // the file's last line while no line end has followed it

int OpenPrinterFile() { return open(kDefaultPrinterFile, O_RDONLY); }

// The report being read has its whole legend: it ends complete unless the
// line after its last says otherwise (the reader waits for that line).
bool LegendDone() {
  class Ends final : public PrintoutSink {
   public:
    size_t report = 0;
    bool complete = false;
    void ReportEnd(const PrintoutReportEnd& end) override {
      if (end.report == report) complete = end.complete;
    }
  } ends;
  ends.report = gPlotter.open.report;
  PrintoutReader(gReader, ends).End();
  return ends.complete;
}

}  // namespace

bool ReadWholePrinterFile(PrintoutSink& sink) {
  PrintoutReader reader(sink);
  const int fd = OpenPrinterFile();
  static std::array<char, 64 * 1024> buffer;
  bool printout = fd >= 0;
  for (ssize_t n; printout && (n = read(fd, buffer.data(), buffer.size())) > 0;)
    printout = reader.Feed(std::string_view(buffer.data(), static_cast<size_t>(n)));
  if (fd >= 0) close(fd);
  return printout && reader.End();
}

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
//    "reports": [the reports whose plots changed (the one being read only
//      once there is no more to read at once) or that ended, each
//      {"report": R (from 0), "blocks": its whole blocks so far, "ended",
//       "complete": it has its whole legend (it ends complete unless the
//       file goes on where a line could still change that), and once it has blocks
//       "from": K, "panels": [for each panel of the plot layout
//         {"t": ticks, "v": ticks, "curves": [for each of its curves
//          {"first": [t, v], "last": [t, v], "runs": [t, v, t, v, ...: the
//           lowest and the highest point of each run of steps from run K
//           on, in their order of t]}]}]}],
//    "more": true when there is more to read at once}
// Ticks are {"first", "last", "step", "labels": [the text of each tick]}.
// Once the file is not a printout, only the text goes on.
extern "C" EMSCRIPTEN_KEEPALIVE const char* sc_printout_update() {
  if (gFile < 0) gFile = OpenPrinterFile();
  static std::array<char, kUpdateBytes> buffer;
  std::string text;
  size_t total = 0;
  ssize_t n = 0;
  while (total < kUpdateBytes && (n = read(gFile, buffer.data(), kUpdateBytes - total)) > 0) {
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
  gAnswer += ",\"reports\":[" + gPlotter.ended;
  gPlotter.ended.clear();
  // The report being read gets its news once all there is has been read: a
  // page catching up draws its plots once, not at every part.
  const bool done = LegendDone();
  if (n == 0 && (gPlotter.open.Changed() || done != gPlotter.open.sentComplete)) {
    if (gAnswer.back() != '[') gAnswer += ',';
    gPlotter.open.Append(gAnswer, false, done);
  }
  gAnswer += "],\"more\":";
  gAnswer += n > 0 ? "true" : "false";
  gAnswer += '}';
  return gAnswer.c_str();
}

// The plot layout, for the page's drawing:
//   {"panels": [{"id", "title", "y", "curves": [names]}], "styles": [{"colour":
//    "#rrggbb", "dash": [lengths]}] (a panel's first curve the first style,
//    ...), "grid": colour, "zero": colour of the line at 0, "marked": up to
//    this many steps get a mark each}
extern "C" EMSCRIPTEN_KEEPALIVE const char* sc_plot_layout() {
  gAnswer = "{\"panels\":[";
  for (const PlotPanel& panel : kPlotPanels) {
    if (gAnswer.back() != '[') gAnswer += ',';
    gAnswer += "{\"id\":";
    AppendJsonString(gAnswer, panel.id);
    gAnswer += ",\"title\":";
    AppendJsonString(gAnswer, panel.title);
    gAnswer += ",\"y\":";
    AppendJsonString(gAnswer, panel.yLabel);
    gAnswer += ",\"curves\":[";
    for (int c : panel.curves) {
      if (c != panel.curves[0]) gAnswer += ',';
      AppendJsonString(gAnswer, kPlotCurveNames[c]);
    }
    gAnswer += "]}";
  }
  gAnswer += "],\"styles\":[";
  for (const CurveStyle& style : kCurveStyles) {
    if (gAnswer.back() != '[') gAnswer += ',';
    gAnswer += "{\"colour\":\"" + HexColour(style.colour) + "\",\"dash\":[";
    for (double d : style.dashes) {
      if (gAnswer.back() != '[') gAnswer += ',';
      AppendJsonNumber(gAnswer, d);
    }
    gAnswer += "]}";
  }
  gAnswer += "],\"grid\":\"" + HexColour(kGridGrey) + "\",\"zero\":\"" + HexColour(kZeroGrey) +
             "\",\"marked\":" + std::to_string(kMarkedSteps) + "}";
  return gAnswer.c_str();
}

// The printed text of the printer file grouped as the converter's PDF keeps
// it together: a JSON array of reports, each an array of its blocks' and
// legend's lines (UTF-8), e.g. [[["---", "t=..."], ...]].
extern "C" EMSCRIPTEN_KEEPALIVE const char* sc_printout_groups() {
  Grouper grouper;
  ReadWholePrinterFile(grouper);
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
