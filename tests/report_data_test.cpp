// The report as data rows (SLIDERCRANK_CSV): the shortest text of a real, the
// rows against the printout of the same run, and files that cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/parse_real.h"
#include "platform/real.h"
#include "report/format_fixed.h"
#include "report/shortest_text.h"
#include "test_support.h"

namespace {

// The real that a text reads back as: through a double, and through the
// program's own number syntax.
Real ViaDouble(const std::string& text) { return Real::FromDouble(std::strtod(text.c_str(), nullptr)); }

Real ViaParseReal(const std::string& text) {
  Real v;
  EXPECT_TRUE(ParseReal(text, v)) << text;
  return v;
}

Real Typed(const char* text) {
  Real v;
  EXPECT_TRUE(ParseReal(text, v)) << text;
  return v;
}

int SignificantDigits(const std::string& text) {
  int n = 0;
  bool leading = true;
  for (char c : text) {
    if (c == 'e') break;
    if (c < '0' || c > '9') continue;
    if (leading && c == '0') continue;
    leading = false;
    ++n;
  }
  return n;
}

TEST(ShortestText, ShortValuesKeepTheirFewDigits) {
  struct Case {
    Real value;
    const char* text;
  };
  const Case cases[] = {
      {Real(0), "0"},          {-Real(0), "0"},        {Real(2), "2"},          {Real(-3), "-3"},
      {Typed("0.5"), "0.5"},   {Typed("0.1"), "0.1"},  {Typed("-2.675"), "-2.675"},
      {Typed("12345.678"), "12345.678"},               {Typed("1e-5"), "1e-05"},
      {Typed("1.5e20"), "1.5e+20"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortestText(c.value), c.text);
}

// Random reals over the whole range: the text reads back to the same real
// both ways, and one digit fewer would not.
TEST(ShortestText, ReadsBackExactlyAndNoShorterTextDoes) {
  std::mt19937_64 random(7);
  std::uniform_int_distribution<int> exponent(-120, 120);
  std::uniform_real_distribution<double> mantissa(1.0, 2.0);
  int longest = 0;
  for (int i = 0; i < 20000; ++i) {
    double d = std::ldexp(mantissa(random), exponent(random));
    if (i % 2) d = -d;
    const Real v = Real::FromDouble(d);
    const std::string text = ShortestText(v);
    ASSERT_EQ(ViaDouble(text), v) << text;
    ASSERT_EQ(ViaParseReal(text), v) << text;
    const int digits = SignificantDigits(text);
    longest = std::max(longest, digits);
    if (digits > 1) {
      char shorter[400];
      std::snprintf(shorter, sizeof shorter, "%.*g", digits - 1, v.ToDouble());
      ASSERT_NE(ViaDouble(shorter), v) << text << " " << shorter;
    }
  }
  // 40 bits need at most 14 digits (1 + 40 log10 2, rounded up), never the 17 of a double.
  EXPECT_LE(longest, 14);
  EXPECT_GE(longest, 13);
}

// --- the rows of a report run ------------------------------------------------

std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> out;
  std::string item;
  std::istringstream in(text);
  while (std::getline(in, item, sep)) out.push_back(item);
  return out;
}

struct Pair {
  std::string label, value;
};

// The reports of a printer file: each a list of blocks, each block its
// labelled values in printed order.
std::vector<std::vector<std::vector<Pair>>> PrintedReports(const std::string& prn) {
  std::vector<std::vector<std::vector<Pair>>> reports(1);
  std::vector<std::string> lines = Split(prn, '\n');
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == std::string(70, '-')) {
      std::vector<Pair> block;
      for (size_t k = 1; k <= 5; ++k) {
        std::string row = lines[i + k];
        row.pop_back();  // CR
        for (const std::string& item : Split(row, ' ')) {
          const size_t eq = item.find('=');
          block.push_back({item.substr(0, eq), item.substr(eq + 1)});
        }
      }
      reports.back().push_back(block);
      i += 5;
    } else if (line == std::string(78, '-')) {  // the legend's last line
      reports.emplace_back();
    }
  }
  reports.pop_back();
  return reports;
}

const std::vector<std::string> kValues = {"1", "2", "0.2", "0.5", "-0.2", "1.5", "0.1", "1", "0.5", "0.1"};
const std::vector<std::string> kOther = {"1", "3", "0.3", "0.2", "0.1", "1", "0.2", "2", "0.7", "0.07"};

// Two passes with a printout each, appended to a file that holds a line
// already: every report gives its header and one row per printed block, and
// every value rounds to the printed one.
TEST(ReportData, OneRowPerBlockEachRoundingToThePrintedValue) {
  const std::string dir = MakeTempDir();
  WriteFile(dir + "/data.csv", "earlier\n");
  ProgramResult r = RunSlidercrank({"\n" + DialogKeys(kValues) + "\ry" + DialogKeys(kOther) + "\r\x1b",
                                    {{"SLIDERCRANK_CSV", dir + "/data.csv"}, {"SLIDERCRANK_PRINTER", dir + "/lpt"}}});
  ASSERT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.err, "");
  const auto reports = PrintedReports(ReadFile(dir + "/lpt"));
  ASSERT_EQ(reports.size(), 2u);

  std::vector<std::string> rows = Split(ReadFile(dir + "/data.csv"), '\n');
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], "earlier");
  size_t at = 1;
  for (size_t pass = 0; pass < reports.size(); ++pass) {
    const auto& blocks = reports[pass];
    ASSERT_GT(blocks.size(), 3u);
    ASSERT_LT(at, rows.size());
    // The header: pass, then the printed labels in their order.
    std::vector<std::string> header = {"pass"};
    for (const Pair& p : blocks[0]) header.push_back(p.label);
    EXPECT_EQ(Split(rows[at++], ','), header);
    for (size_t b = 0; b < blocks.size(); ++b, ++at) {
      ASSERT_LT(at, rows.size());
      const std::vector<std::string> cells = Split(rows[at], ',');
      ASSERT_EQ(cells.size(), blocks[b].size() + 1) << rows[at];
      EXPECT_EQ(cells[0], std::to_string(pass + 1));
      for (size_t k = 0; k < blocks[b].size(); ++k) {
        const Real v = ViaParseReal(cells[k + 1]);
        EXPECT_EQ(ShortestText(v), cells[k + 1]);
        EXPECT_EQ(FormatFixed(v, 2, 2), blocks[b][k].value)
            << "pass " << pass + 1 << " block " << b << " " << blocks[b][k].label << "=" << cells[k + 1];
      }
    }
  }
  EXPECT_EQ(at, rows.size());
  // Full precision: w2 of the first row holds more than the printout's two decimals.
  EXPECT_GT(Split(rows[2], ',')[5].size(), 8u) << rows[2];
}

TEST(ReportData, AFileThatCannotBeWrittenEndsWithStatus2) {
  const std::string dir = MakeTempDir();
  const std::string keys = "\n" + DialogKeys(kValues) + "\r\x1b";
  struct Case {
    std::string value;
    std::string message;
  };
  // Checked at start-up, or (a full device) at the header row, before the
  // report's first block is printed.
  const Case cases[] = {
      {dir, "slidercrank: SLIDERCRANK_CSV=\"" + dir + "\": Is a directory\n"},
      {dir + "/none/data.csv", "slidercrank: SLIDERCRANK_CSV=\"" + dir + "/none/data.csv\": No such file or directory\n"},
      {"/dev/full", "slidercrank: cannot write /dev/full: No space left on device\n"},
  };
  for (const Case& c : cases) {
    const std::string lpt = dir + "/lpt";
    std::remove(lpt.c_str());
    ProgramResult r = RunSlidercrank({keys, {{"SLIDERCRANK_CSV", c.value}, {"SLIDERCRANK_PRINTER", lpt}}});
    EXPECT_EQ(r.status, 2) << c.value;
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ReadFile(lpt), "") << c.value;
  }
}

}  // namespace
