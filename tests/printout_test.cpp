// Printer files read back: whole reports, reports a fault cut short (also
// with a later report appended), and bytes that are not a printout, read
// whole and in pieces; the text and notes they give, the points their plots
// are drawn from, and the round tick steps of the plots.
#include "printout/printout.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "platform/cp866.h"
#include "printout/pdf.h"
#include "printout/plot_points.h"
#include "printout/plot_layout.h"
#include "test_support.h"

namespace {

std::string Fixture(const std::string& name) { return ReadFile(std::string(SC_SOURCE_DIR) + "/tests/fixtures/" + name); }

// Two blocks (t = 1 and 2) and the legend; the legend alone.
const std::string kShort = Fixture("report_short.prn");
const std::string kLegendOnly = Fixture("report_legend.prn");

// Where line n (from 0) of the short report begins: 0 and 6 are the block
// separators, 7 is the second block's "t=" line, 12 to 17 the legend.
size_t LineStart(int n) {
  size_t pos = 0;
  for (int i = 0; i < n; ++i) pos = kShort.find("\r\n", pos) + 2;
  return pos;
}
std::string Head(int line, int chars = 0) { return kShort.substr(0, LineStart(line) + chars); }

std::string Replace(std::string s, const std::string& from, const std::string& to) {
  size_t pos = s.find(from);
  EXPECT_NE(pos, std::string::npos) << from;
  return s.replace(pos, from.size(), to);
}

// What iconv -f CP866 -t UTF-8 gives, with CR LF made LF.
std::string Utf8Lf(const std::string& bytes) {
  std::string utf8 = Cp866ToUtf8(bytes), out;
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (!(utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n')) out += utf8[i];
  }
  return out;
}

// The reports, "|" between them: B a whole block, bN a block cut after N
// lines, L the legend, lN a legend cut after N lines; "+" when part of the
// next line was printed.
std::string Shape(const Printout& p) {
  std::string s;
  for (const PrintedReport& r : p.reports) {
    if (!s.empty()) s += " | ";
    std::string items;
    auto add = [&items](const std::string& item) { items += (items.empty() ? "" : " ") + item; };
    for (const PrintedBlock& b : r.blocks) {
      add(b.Whole() ? "B" : "b" + std::to_string(b.lines) + (b.cut.empty() ? "" : "+"));
    }
    if (r.Complete()) {
      add("L");
    } else if (r.legendLines > 0 || !r.legendCut.empty()) {
      add("l" + std::to_string(r.legendLines) + (r.legendCut.empty() ? "" : "+"));
    }
    s += items;
  }
  return s;
}

// Everything a reader hands on, as one text, for bytes fed in pieces of
// `piece` bytes (0: all at once); then the text of its lines.
struct Reading {
  std::string events;
  std::string text;
  std::string error;
};

Reading ReadInPieces(const std::string& bytes, size_t piece) {
  struct Recorder : PrintoutSink {
    Reading r;
    void Line(std::string_view line, bool ended) override { AppendPrintoutLine(r.text, line, ended); }
    void Item(const PrintoutItem& item) override {
      r.events += (item.legend ? "legend " : "block ") + std::to_string(item.report) + " " +
                  std::to_string(item.lines) + (item.Whole() ? "" : " cut[" + std::string(item.CutText()) + "]");
      for (int i = 0; i < item.values; ++i) {
        r.events += " " + std::string(item.ValueText(i)) + "=" + std::to_string(item.value[i]);
      }
      r.events += "\n";
    }
    void ReportEnd(const PrintoutReportEnd& e) override {
      r.events += "end " + std::to_string(e.report) + (e.complete ? " complete " : " cut ") +
                  std::to_string(e.blocks) + (e.inBlock ? " in block" : "") + (e.inLegend ? " in legend" : "") + "\n";
    }
  } recorder;
  PrintoutReader reader(recorder);
  bool ok = true;
  for (size_t pos = 0; ok && pos < bytes.size(); pos += piece == 0 ? bytes.size() : piece) {
    ok = reader.Feed(std::string_view(bytes).substr(pos, piece == 0 ? bytes.size() : piece));
  }
  if (ok) ok = reader.End();
  if (!ok) recorder.r.error = reader.Error();
  return recorder.r;
}

struct GoodCase {
  const char* name;
  std::string bytes;
  const char* shape;
  const char* note;  // part of the cut note; "" when nothing was cut
};

TEST(Printout, ReadsWholeAndCutReports) {
  const std::string lf = [] {
    std::string s;
    for (char c : kShort) {
      if (c != '\r') s += c;
    }
    return s;
  }();
  const GoodCase cases[] = {
      {"one report", kShort, "B B L", ""},
      {"legend alone", kLegendOnly, "L", ""},
      {"two reports", kShort + kShort, "B B L | B B L", ""},
      {"legend alone, then a report", kLegendOnly + kShort, "L | B B L", ""},
      {"LF line ends", lf, "B B L", ""},
      {"ends inside a line", Head(8, 10), "B b2+", "report 1 ends inside step block 2"},
      {"ends at a line end", Head(9), "B b3", "report 1 ends inside step block 2"},
      {"ends after the CR of a line end", Head(9, -1), "B b2+", "inside step block 2"},
      {"ends inside a separator", Head(6, 20), "B b0+", "inside step block 2"},
      {"ends after one dash", "-", "b0+", "report 1 ends inside step block 1"},
      {"ends between blocks", Head(12), "B B", "report 1 ends after step block 2, before its legend"},
      {"ends inside the legend", Head(14, 5), "B B l2+", "report 1 ends in its legend"},
      {"cut line, a new report on it", Head(8, 10) + kShort, "B b2+ | B B L", "report 1 ends inside step block 2"},
      {"cut after a minus sign, a new report on it", Head(8, 5) + kShort, "B b2+ | B B L", "report 1 ends"},
      {"cut after the CR, a new report", Head(9, -1) + kShort, "B b2+ | B B L", "report 1 ends"},
      {"cut at a line end, a new report", Head(9) + kShort, "B b3 | B B L", "report 1 ends"},
      {"cut between blocks, a new report", Head(12) + kShort, "B B | B B L", "report 1 ends after step block 2"},
      {"cut inside the legend's last line, a new report", Head(17, 30) + kShort, "B B l5+ | B B L",
       "report 1 ends in its legend"},
      {"cut inside the legend's last line, a legend alone", Head(17, 30) + kLegendOnly, "B B l5+ | L",
       "report 1 ends in its legend"},
      {"cut inside a separator, a legend alone", Head(6, 20) + kLegendOnly, "B b0+ | L", "inside step block 2"},
      {"cut legend, a legend alone", Head(14) + kLegendOnly, "B B l2 | L", "report 1 ends in its legend"},
      {"cut twice", Head(8, 10) + Head(14), "B b2+ | B B l2", "report 1 ends inside step block 2; report 2 ends"},
  };
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(c.name);
    Printout p = ParsePrintout(c.bytes);
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(Shape(p), c.shape);
    EXPECT_EQ(p.Cut(), *c.note != '\0');
    std::string note = CutNote(p);
    EXPECT_NE(note.find(c.note), std::string::npos) << note;
    if (*c.note == '\0') {
      EXPECT_EQ(note, "");
    }
    // The text is the printout's, and reads back as the same printout.
    std::string text = PrintoutText(p);
    EXPECT_EQ(text, Utf8Lf(c.bytes));
    Printout again = ParsePrintout(Cp866(text));
    EXPECT_EQ(again.error, "");
    EXPECT_EQ(again.reports, p.reports);
    // Read in pieces, down to single bytes, it hands on the same, and its
    // lines are the same text.
    const Reading whole = ReadInPieces(c.bytes, 0);
    EXPECT_EQ(whole.error, "");
    EXPECT_EQ(whole.text, text);
    for (size_t piece : {1, 2, 7, 71}) {
      SCOPED_TRACE(piece);
      const Reading pieces = ReadInPieces(c.bytes, piece);
      EXPECT_EQ(pieces.events, whole.events);
      EXPECT_EQ(pieces.text, whole.text);
    }
  }
}

// Fed as the printer prints, without the file's end, a reader hears of each
// report's end as soon as its legend has been printed.
TEST(Printout, AReportEndsWithItsLegendBeforeTheFileEnds) {
  struct Ends : PrintoutSink {
    std::string ends;
    void ReportEnd(const PrintoutReportEnd& e) override {
      ends += std::to_string(e.report) + (e.complete ? " complete;" : " cut;");
    }
  };
  for (size_t piece : {size_t{1}, size_t{7}, kShort.size()}) {
    SCOPED_TRACE(piece);
    Ends sink;
    PrintoutReader reader(sink);
    const std::string two = kShort + kShort;
    for (size_t pos = 0; pos < kShort.size(); pos += piece) {
      ASSERT_TRUE(reader.Feed(std::string_view(two).substr(pos, std::min(piece, kShort.size() - pos))));
    }
    EXPECT_EQ(sink.ends, "0 complete;");
    ASSERT_TRUE(reader.Feed(std::string_view(two).substr(kShort.size())));
    EXPECT_EQ(sink.ends, "0 complete;1 complete;");
    ASSERT_TRUE(reader.End());
    EXPECT_EQ(sink.ends, "0 complete;1 complete;");
  }
}

TEST(Printout, NamesTheReportsWithoutSteps) {
  auto note = [](const std::string& bytes) { return NoStepsNote(ParsePrintout(bytes).notes); };
  EXPECT_EQ(note(kShort + kShort), "");
  EXPECT_EQ(note(kShort + kLegendOnly), "report 2 has no time steps (its printout is the legend alone)");
  EXPECT_EQ(note(kLegendOnly + kShort + kLegendOnly),
            "reports 1 and 3 have no time steps (their printouts are the legend alone)");
  EXPECT_EQ(note(kLegendOnly + kLegendOnly + kShort + kLegendOnly),
            "reports 1, 2 and 4 have no time steps (their printouts are the legend alone)");
  std::string many;
  for (int i = 0; i < 8; ++i) many += kLegendOnly;
  EXPECT_EQ(note(many), "reports 1, 2, 3, 4, 5 and 3 more have no time steps (their printouts are the legend alone)");
  // A report cut short before its first block is cut, not without steps.
  EXPECT_EQ(note(kLegendOnly.substr(0, 100)), "");
}

TEST(Printout, RefusesWhatIsNotAPrintout) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;
  };
  const Case cases[] = {
      {"empty", "", "the file is empty"},
      {"a text line", "hello\r\n", "line 1 is not a printout line (expected a block separator of 70 dashes"},
      {"a PNG", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "line 1 "},
      {"a blank line", "\r\n", "line 1 "},
      {"one decimal", Replace(kShort, "t=1.00 ", "t=1.0 "), "line 2 is not a printout line (expected the block line starting \"t=\")"},
      {"a tab for a blank", Replace(kShort, " fi1=", "\tfi1="), "line 2 "},
      {"no digit before the point", Replace(kShort, "Ym=0.84", "Ym=.84"), "line 2 "},
      {"more after the last value", Replace(kShort, "Ym=0.84", "Ym=0.84 "), "line 2 "},
      {"lines out of order", kShort.substr(0, LineStart(1)) + kShort.substr(LineStart(2), LineStart(3) - LineStart(2)),
       "line 2 "},
      {"a line after the legend", kShort + "garbage\r\n", "line 19 "},
      {"a cut line with a line end", Head(8, 10) + "\r\n" + kShort, "line 9 "},
      {"a block in the legend", Head(14) + kShort.substr(LineStart(7)), "line 15 "},
      {"the legend as UTF-8", Cp866ToUtf8(kShort), "line 14 is not a printout line (expected line 2 of the legend)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Printout p = ParsePrintout(c.bytes);
    EXPECT_NE(p.error.find(c.error), std::string::npos) << p.error;
  }
}

TEST(Printout, KeepsEveryValueWithItsLabel) {
  // Values of 24, 16 and 15 digits, and one beyond the range of a double (read as 0).
  std::string bytes = Replace(Replace(kShort, "Xm=1.54", "Xm=150000000000000000000.00"), "Wcor=-0.65", "Wcor=-0.00");
  bytes = Replace(Replace(bytes, "Vmx=-1.68", "Vmx=-98765432109876.54"), "Vmy=0.54", "Vmy=9876543210987.65");
  bytes = Replace(bytes, "Vm=1.77", "Vm=1" + std::string(400, '0') + ".00");
  Printout p = ParsePrintout(bytes);
  ASSERT_EQ(p.error, "");
  ASSERT_EQ(p.reports.size(), 1u);
  ASSERT_EQ(p.reports[0].blocks.size(), 2u);
  const PrintedBlock& b = p.reports[0].blocks[0];
  ASSERT_EQ(b.values.size(), static_cast<size_t>(kBlockValues));
  EXPECT_EQ(b.values.front().label, "t");
  EXPECT_EQ(b.values.back().label, "Wcy1");
  EXPECT_EQ(b.values[8].label, "Vmx");  // the first of the second value line
  EXPECT_EQ(b.values[8].line, 1);
  EXPECT_DOUBLE_EQ(b.Value("t"), 1.0);
  EXPECT_DOUBLE_EQ(b.Value("Wcy1"), -1.94);
  EXPECT_DOUBLE_EQ(b.Value("Xm"), 1.5e20);
  EXPECT_EQ(b.Value("Vmx"), -98765432109876.54);
  EXPECT_EQ(b.Value("Vmy"), 9876543210987.65);
  EXPECT_EQ(b.Value("Vm"), 0);
  EXPECT_EQ(b.values[10].text.size(), 404u);
  EXPECT_TRUE(std::signbit(b.Value("Wcor")));
  EXPECT_EQ(b.values[6].text, "150000000000000000000.00");
  EXPECT_EQ(b.values[27].text, "-0.00");
  EXPECT_DOUBLE_EQ(p.reports[0].blocks[1].Value("Wm"), 11.74);
  EXPECT_DOUBLE_EQ(p.reports[0].blocks[1].Value("Vb"), 2.95);
  EXPECT_EQ(PrintoutText(p), Utf8Lf(bytes));
}

// A curve of many steps keeps, per column, its extremes: every point drawn is
// a step, the highest and lowest of each column are there (a run of steps
// that straddles two columns may put one in the next column), the first and
// the last step too, and no column gets more than two.
TEST(PlotPoints, ThinnedCurvesKeepTheExtremesOfEachColumn) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> noise(-1, 1);
  for (int steps : {40, 8192, 8193, 100000}) {
    SCOPED_TRACE(steps);
    PlotPoints points;
    std::vector<PlotPoint> all;
    for (int i = 0; i < steps; ++i) {
      const double t = 0.01 * (i + 1);
      std::array<double, kPlotCurves> v{};
      v[3] = std::sin(t * 3) * 10 + noise(random) * (i % 997 == 0 ? 50 : 1);  // with rare spikes
      points.Add(t, v);
      all.push_back({t, v[3]});
    }
    EXPECT_EQ(points.Steps(), static_cast<uint64_t>(steps));
    EXPECT_EQ(points.Exact(), static_cast<size_t>(steps) <= PlotPoints::kMaxRuns);
    const double t0 = 0, t1 = 0.01 * (steps + 1);
    const size_t columns = 1845;
    const std::vector<PlotPoint> curve = points.Curve(3, t0, t1, columns);
    ASSERT_GE(curve.size(), 2u);
    EXPECT_EQ(curve.front().t, all.front().t);
    EXPECT_EQ(curve.back().t, all.back().t);
    EXPECT_LE(curve.size(), 2 * columns + 2);
    auto column = [&](double t) {
      return std::min<long>(static_cast<long>(std::floor((t - t0) / (t1 - t0) * columns)), columns - 1);
    };
    std::vector<double> drawnLow(columns, 1e300), drawnHigh(columns, -1e300), low(columns, 1e300),
        high(columns, -1e300);
    std::vector<int> drawn(columns, 0);
    for (size_t k = 0; k < curve.size(); ++k) {
      const PlotPoint p = curve[k];
      if (k > 0) {
        EXPECT_GE(p.t, curve[k - 1].t);
      }
      const long step = std::lround(p.t / 0.01) - 1;
      ASSERT_TRUE(step >= 0 && step < steps && all[step].v == p.v) << "not a step: " << p.t << " " << p.v;
      const long c = column(p.t);
      drawnLow[c] = std::min(drawnLow[c], p.v);
      drawnHigh[c] = std::max(drawnHigh[c], p.v);
      if (k > 0 && k + 1 < curve.size()) ++drawn[c];
    }
    for (const PlotPoint& p : all) {
      low[column(p.t)] = std::min(low[column(p.t)], p.v);
      high[column(p.t)] = std::max(high[column(p.t)], p.v);
    }
    for (size_t c = 0; c < columns; ++c) {
      EXPECT_LE(drawn[c], 2) << c;
      if (low[c] > high[c]) continue;  // no step in this column
      const size_t a = c == 0 ? 0 : c - 1, b = std::min(columns - 1, c + 1);
      EXPECT_LE(*std::min_element(drawnLow.begin() + a, drawnLow.begin() + b + 1), low[c]) << c;
      EXPECT_GE(*std::max_element(drawnHigh.begin() + a, drawnHigh.begin() + b + 1), high[c]) << c;
    }
    auto [lo, hi] = std::minmax_element(all.begin(), all.end(), [](auto& x, auto& y) { return x.v < y.v; });
    EXPECT_EQ(points.Low(3), lo->v);
    EXPECT_EQ(points.High(3), hi->v);
    EXPECT_NE(std::find_if(curve.begin(), curve.end(), [&](auto& p) { return p.v == lo->v; }), curve.end());
    EXPECT_NE(std::find_if(curve.begin(), curve.end(), [&](auto& p) { return p.v == hi->v; }), curve.end());
    if (points.Exact()) {
      const std::vector<PlotPoint> every = points.StepPoints(3);
      ASSERT_EQ(every.size(), all.size());
      for (size_t k = 0; k < all.size(); ++k) EXPECT_EQ(every[k].v, all[k].v);
    }
  }
}

TEST(Printout, TickStepsAreRound) {
  struct Case {
    double lo, hi;
    int target;
    double first, last, step;
  };
  const Case cases[] = {
      {0, 1, 5, 0, 1, 0.2},
      {0.1, 0.5, 8, 0.1, 0.5, 0.05},
      {-4.43, 11.74, 5, -5, 15, 5},
      {1, 2, 8, 1, 2, 0.1},
      {0.1, 20, 8, 0, 20, 2},
      {-1234.5, 98765.4, 5, -20000, 100000, 20000},
      {3, 3, 5, 2.7, 3.3, 0.1},  // one value: a tenth of it either side
      {0, 0, 5, -1, 1, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lo << " to " << c.hi);
    AxisTicks t = NiceTicks(c.lo, c.hi, c.target);
    EXPECT_NEAR(t.step, c.step, c.step * 1e-9);
    EXPECT_NEAR(t.first, c.first, c.step * 1e-9);
    EXPECT_NEAR(t.last, c.last, c.step * 1e-9);
  }
}

// Values near the largest double (308 digits, as hand-made input may hold):
// the range of a plot overflows to infinity, and so do its ticks, which are
// never cast to an integer (the sanitizer build traps such a cast); the file
// is still whole.
TEST(Printout, PlotsOfHugeValuesGiveAWholePdf) {
  const std::string huge = "9" + std::string(307, '0') + ".00";
  const std::string times[] = {"2.00", huge};  // the second block's t: an ordinary time axis, and a huge one
  for (const std::string& t : times) {
    const std::string bytes =
        Replace(Replace(Replace(kShort, "Vb=-1.68", "Vb=" + huge), "Wb=-4.43", "Wb=-" + huge), "t=2.00", "t=" + t);
    const std::string path = MakeTempDir() + "/huge.pdf";
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    PrintoutPdf pdf;
    std::string error;
    ASSERT_TRUE(pdf.OpenFont(error)) << error;
    pdf.Start(fd, "test", 0);
    PrintoutReader reader(pdf);
    ASSERT_TRUE(reader.Feed(bytes) && reader.End()) << reader.Error();
    EXPECT_EQ(reader.Reports(), 1u);
    EXPECT_TRUE(pdf.Finish());
    close(fd);
    const std::string file = ReadFile(path);
    EXPECT_TRUE(file.starts_with("%PDF-") && file.ends_with("%%EOF\n")) << t.size();
  }
}

}  // namespace
