// Printer files read back: whole reports, reports a fault cut short (also
// with a later report appended), and bytes that are not a printout; the text
// they give, and the round tick steps of the plots.
#include "printout/printout.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp866.h"
#include "printout/pdf.h"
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
  }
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
  std::string bytes = Replace(Replace(kShort, "Xm=1.54", "Xm=150000000000000000000.00"), "Wcor=-0.65", "Wcor=-0.00");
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
  EXPECT_EQ(b.values[6].text, "150000000000000000000.00");
  EXPECT_EQ(b.values[27].text, "-0.00");
  EXPECT_DOUBLE_EQ(p.reports[0].blocks[1].Value("Wm"), 11.74);
  EXPECT_DOUBLE_EQ(p.reports[0].blocks[1].Value("Vb"), 2.95);
  EXPECT_EQ(PrintoutText(p), Utf8Lf(bytes));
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

}  // namespace
