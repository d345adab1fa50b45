// The report as data rows (SLIDERCRANK_CSV): the shortest text of a real, the
// rows against the printout and the typed values of the same run, one header
// per file, and files that cannot be written.
#include <gtest/gtest.h>
#include <sys/wait.h>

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
const std::vector<std::string> kParamNames = {"OA", "AB", "R", "fi1o", "fi2o", "AM", "G", "E", "tEnd", "dt"};
constexpr size_t kParams = 10;

// Two passes with a printout each into a new file: one header row (report,
// the ten parameters, then the printed labels in their order), then one row
// per printed block, with the pass's parameters and values that round to the
// printed ones.
TEST(ReportData, OneHeaderThenOneRowPerBlockEachRoundingToThePrintedValue) {
  const std::string dir = MakeTempDir();
  ProgramResult r = RunSlidercrank({"\n" + DialogKeys(kValues) + "\ry" + DialogKeys(kOther) + "\r\x1b",
                                    {{"SLIDERCRANK_CSV", dir + "/data.csv"}, {"SLIDERCRANK_PRINTER", dir + "/lpt"}}});
  ASSERT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.err, "");
  const auto reports = PrintedReports(ReadFile(dir + "/lpt"));
  ASSERT_EQ(reports.size(), 2u);

  std::vector<std::string> rows = Split(ReadFile(dir + "/data.csv"), '\n');
  ASSERT_FALSE(rows.empty());
  std::vector<std::string> header = {"report"};
  header.insert(header.end(), kParamNames.begin(), kParamNames.end());
  for (const Pair& p : reports[0][0]) header.push_back(p.label);
  EXPECT_EQ(Split(rows[0], ','), header);
  EXPECT_EQ(header[kParams + 1], "t");
  size_t at = 1;
  const std::vector<std::string>* typed[] = {&kValues, &kOther};
  for (size_t pass = 0; pass < reports.size(); ++pass) {
    const auto& blocks = reports[pass];
    ASSERT_GT(blocks.size(), 3u);
    for (size_t b = 0; b < blocks.size(); ++b, ++at) {
      ASSERT_LT(at, rows.size());
      const std::vector<std::string> cells = Split(rows[at], ',');
      ASSERT_EQ(cells.size(), 1 + kParams + blocks[b].size()) << rows[at];
      EXPECT_EQ(cells[0], std::to_string(pass + 1));
      for (size_t k = 0; k < kParams; ++k) EXPECT_EQ(cells[1 + k], (*typed[pass])[k]) << kParamNames[k];
      for (size_t k = 0; k < blocks[b].size(); ++k) {
        const std::string& cell = cells[1 + kParams + k];
        const Real v = ViaParseReal(cell);
        EXPECT_EQ(ShortestText(v), cell);
        EXPECT_EQ(FormatFixed(v, 2, 2), blocks[b][k].value)
            << "pass " << pass + 1 << " block " << b << " " << blocks[b][k].label << "=" << cell;
      }
    }
  }
  EXPECT_EQ(at, rows.size());
  // Full precision: w2 of the first row holds more than the printout's two decimals.
  EXPECT_GT(Split(rows[1], ',')[1 + kParams + 4].size(), 8u) << rows[1];
}

// The parameter columns are the typed values as the shortest text of the
// reals they were read as, whatever form they were typed in.
TEST(ReportData, ParameterColumnsHoldTheTypedValues) {
  struct Case {
    const char* typed;
    const char* column;
  };
  const Case cases[kParams] = {
      {"1.", "1"},      {" 2.50", "2.5"}, {".2", "0.2"},  {"5e-1", "0.5"},          {"-0.2  x", "-0.2"},
      {"1.5E0", "1.5"}, {"0", "0"},       {"1e0", "1"},   {"0.123456789012345", ""}, {"0.1", "0.1"},
  };
  std::vector<std::string> typed, expected;
  for (const Case& c : cases) {
    typed.push_back(c.typed);
    expected.push_back(*c.column ? c.column : ShortestText(Typed(c.typed)));
  }
  EXPECT_EQ(expected[8], "0.1234567890124");  // 13 digits: the 40-bit real, not the typed text
  const std::string dir = MakeTempDir();
  ProgramResult r = RunSlidercrank({"\n" + DialogKeys(typed) + "\r\x1b",
                                    {{"SLIDERCRANK_CSV", dir + "/data.csv"}, {"SLIDERCRANK_PRINTER", "/dev/null"}}});
  ASSERT_EQ(r.status, 1) << r.err;
  const std::vector<std::string> rows = Split(ReadFile(dir + "/data.csv"), '\n');
  ASSERT_GE(rows.size(), 2u);
  for (size_t i = 1; i < rows.size(); ++i) {
    const std::vector<std::string> cells = Split(rows[i], ',');
    ASSERT_GT(cells.size(), 1 + kParams) << rows[i];
    EXPECT_EQ(std::vector<std::string>(cells.begin() + 1, cells.begin() + 1 + kParams), expected) << rows[i];
  }
}

// A file that holds rows already gets no second header; a file that is not
// a regular one (here a pipe) gets its header once, before the first report.
TEST(ReportData, TheHeaderOnlyAtTheStartOfAFile) {
  const std::string dir = MakeTempDir();
  const std::string csv = dir + "/data.csv";
  const std::string twoPasses = "\n" + DialogKeys(kValues) + "\ry" + DialogKeys(kOther) + "\r\x1b";
  ProgramResult first = RunSlidercrank(
      {"\n" + DialogKeys(kValues) + "\r\x1b", {{"SLIDERCRANK_CSV", csv}, {"SLIDERCRANK_PRINTER", "/dev/null"}}});
  ASSERT_EQ(first.status, 1) << first.err;
  const std::string once = ReadFile(csv);
  ProgramResult second = RunSlidercrank({twoPasses, {{"SLIDERCRANK_CSV", csv}, {"SLIDERCRANK_PRINTER", "/dev/null"}}});
  ASSERT_EQ(second.status, 1) << second.err;

  WriteFile(dir + "/keys", twoPasses);
  const std::string command = "cd '" + dir + "' && SLIDERCRANK_VIDEO=headless SLIDERCRANK_PRINTER=/dev/null " +
                              "SLIDERCRANK_CSV=/dev/stdout '" SC_PROGRAM "' <keys | cat >piped";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << command;
  const std::string piped = ReadFile(dir + "/piped");

  const std::vector<std::string> onceRows = Split(once, '\n');
  ASSERT_GT(onceRows.size(), 1u);
  const std::string& header = onceRows[0];
  ASSERT_TRUE(header.starts_with("report,OA,AB,")) << header;
  const std::vector<std::string> pipedRows = Split(piped, '\n');
  ASSERT_GT(pipedRows.size(), onceRows.size());
  EXPECT_EQ(std::count(pipedRows.begin(), pipedRows.end(), header), 1) << piped;
  EXPECT_EQ(pipedRows[0], header);
  EXPECT_TRUE(pipedRows.back().starts_with("2,1,3,")) << pipedRows.back();
  // The second run appended the rows of both its reports, and no header.
  EXPECT_EQ(ReadFile(csv), once + piped.substr(header.size() + 1));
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
