// The report as data rows (SLIDERCRANK_CSV): the shortest text of a real, the
// rows against the printout and the typed values of the same run, one header
// per file, and files that cannot be written.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "kinematics/time_march.h"
#include "platform/parse_real.h"
#include "platform/real.h"
#include "report/format_fixed.h"
#include "report/shortest_text.h"
#include "sample_mechanism.h"
#include "test_support.h"

namespace {

// --- exact reading of decimal text -------------------------------------------

// An unsigned integer of any size, low 32-bit limb first.
struct Natural {
  std::vector<uint32_t> limbs;
};

Natural Times(Natural a, uint32_t k, uint32_t add = 0) {
  uint64_t carry = add;
  for (uint32_t& l : a.limbs) {
    const uint64_t x = uint64_t{l} * k + carry;
    l = static_cast<uint32_t>(x);
    carry = x >> 32;
  }
  if (carry != 0) a.limbs.push_back(static_cast<uint32_t>(carry));
  return a;
}

Natural Of(uint64_t v) { return Times(Natural{{static_cast<uint32_t>(v), static_cast<uint32_t>(v >> 32)}}, 1); }

// a * base^n, by the largest powers of base that fit a limb.
Natural TimesPower(Natural a, uint32_t base, int n) {
  uint32_t chunk = base;
  int k = 1;
  while (uint64_t{chunk} * base <= UINT32_MAX) chunk *= base, ++k;
  for (; n >= k; n -= k) a = Times(a, chunk);
  for (; n > 0; --n) a = Times(a, base);
  return a;
}

int Order(Natural a, Natural b) {
  while (!a.limbs.empty() && a.limbs.back() == 0) a.limbs.pop_back();
  while (!b.limbs.empty() && b.limbs.back() == 0) b.limbs.pop_back();
  if (a.limbs.size() != b.limbs.size()) return a.limbs.size() < b.limbs.size() ? -1 : 1;
  for (size_t i = a.limbs.size(); i-- > 0;)
    if (a.limbs[i] != b.limbs[i]) return a.limbs[i] < b.limbs[i] ? -1 : 1;
  return 0;
}

// A decimal text as digits * 10^power (no sign), in the form %g writes.
struct Decimal {
  Natural digits;
  int power = 0;
  bool negative = false;
};

Decimal ParseDecimal(const std::string& text) {
  Decimal d;
  d.digits = Of(0);
  size_t i = 0;
  if (text[i] == '-') d.negative = true, ++i;
  bool point = false;
  for (; i < text.size() && text[i] != 'e'; ++i) {
    if (text[i] == '.') {
      point = true;
      continue;
    }
    d.digits = Times(d.digits, 10, static_cast<uint32_t>(text[i] - '0'));
    if (point) --d.power;
  }
  if (i < text.size()) d.power += std::stoi(text.substr(i + 1));
  return d;
}

// The order of |d| against c * 2^f / 4.
int Order(const Decimal& d, uint64_t c, int f) {
  Natural left = d.digits, right = Of(c);
  left = TimesPower(left, 4, 1);
  if (d.power >= 0) left = TimesPower(left, 10, d.power);
  else right = TimesPower(right, 10, -d.power);
  if (f >= 0) right = TimesPower(right, 2, f);
  else left = TimesPower(left, 2, -f);
  return Order(left, right);
}

// Whether a text reads back exactly as v: the nearest real to its decimal
// value, ties away from zero, is v (below the smallest real it reads as 0,
// above the largest not at all). Exact rational comparison, no floating
// point.
bool ReadsBackAs(const std::string& text, Real v) {
  const Decimal d = ParseDecimal(text);
  const double x = v.ToDouble();
  if (x == 0) return Order(d, 1, -128 + 2) < 0;  // below the smallest real
  if (d.negative != (x < 0)) return false;
  int e;
  const double fraction = std::frexp(std::fabs(x), &e);  // |x| = m * 2^(e - 40)
  const auto m = static_cast<uint64_t>(std::ldexp(fraction, 40));
  e -= 40;
  // In quarters of 2^e: v is 4m, the midpoints 4m - 2 (4m - 1 below a power
  // of two) and 4m + 2.
  const bool smallest = std::fabs(x) == kRealMin, largest = std::fabs(x) == kRealMax;
  const uint64_t low = smallest ? 4 * m : m == uint64_t{1} << 39 ? 4 * m - 1 : 4 * m - 2;
  if (Order(d, low, e) < 0) return false;
  return largest ? Order(d, 4 * m, e) <= 0 : Order(d, 4 * m + 2, e) < 0;
}

// The text of d * 10^e, d's digits without trailing zeros, as Python writes
// a float (repr): plainly when the first digit stands at 10^-4 to 10^15, with
// ".0" when it is whole, else as d.ddde+XX.
std::string FloatForm(bool negative, std::string digits, int e) {
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back(), ++e;
  const int n = static_cast<int>(digits.size());
  const int x = e + n - 1;
  std::string text = negative ? "-" : "";
  if (x < -4 || x >= 16) {
    text += digits.substr(0, 1);
    if (n > 1) text += "." + digits.substr(1);
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "e%c%02d", x < 0 ? '-' : '+', x < 0 ? -x : x);
    return text + exponent;
  }
  if (x < 0) return text + "0." + std::string(static_cast<size_t>(-x - 1), '0') + digits;
  if (n <= x + 1) return text + digits + std::string(static_cast<size_t>(x + 1 - n), '0') + ".0";
  return text + digits.substr(0, static_cast<size_t>(x + 1)) + "." + digits.substr(static_cast<size_t>(x + 1));
}

// The decimal of p digits next to v that reads back exactly, as digits and
// the power of ten of the last: of printf's nearest and one unit of its last
// digit either side, the first that does (the nearest of p digits can lie
// outside v's interval where a neighbour lies inside: the interval is
// lopsided at a power of two). False when none does.
bool ReadingBackOfDigits(Real v, int p, std::string& digits, int& e) {
  const double x = v.ToDouble();
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", p - 1, std::fabs(x));  // d.ddde+XX
  const std::string nearest = p == 1 ? std::string(buf, 1) : std::string(buf, 1) + std::string(buf + 2, p - 1);
  e = std::atoi(std::strchr(buf, 'e') + 1) - (p - 1);
  for (uint64_t d : {std::stoull(nearest), std::stoull(nearest) - 1, std::stoull(nearest) + 1}) {
    digits = std::to_string(d);
    if (d != 0 && ReadsBackAs((x < 0 ? "-" : "") + digits + "e" + std::to_string(e), v)) return true;
  }
  return false;
}

// The shortest text by search over the digit counts: when p digits read back,
// so do p + 1 (a zero more), so the fewest are found by halving.
std::string ReferenceShortestText(Real v) {
  if (v == Real(0)) return "0.0";
  std::string digits;
  int e, lo = 1, hi = 17;
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (ReadingBackOfDigits(v, mid, digits, e)) hi = mid;
    else lo = mid + 1;
  }
  if (!ReadingBackOfDigits(v, lo, digits, e)) return "none";
  return FloatForm(v < Real(0), digits, e);
}

// The real that a text reads back as through the program's own number syntax.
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
  std::string digits;
  for (char c : text) {
    if (c == 'e') break;
    if (c >= '0' && c <= '9' && (c != '0' || !digits.empty())) digits += c;
  }
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  return static_cast<int>(digits.size());
}

TEST(ShortestText, ShortValuesKeepTheirFewDigitsWrittenAsFloats) {
  struct Case {
    Real value;
    const char* text;
  };
  const Case cases[] = {
      {Real(0), "0.0"},        {-Real(0), "0.0"},      {Real(2), "2.0"},        {Real(-3), "-3.0"},
      {Real(20), "20.0"},      {Typed("0.5"), "0.5"},  {Typed("0.1"), "0.1"},  {Typed("-2.675"), "-2.675"},
      {Typed("12345.678"), "12345.678"},               {Typed("1234567.5"), "1234567.5"},
      {Typed("1e-4"), "0.0001"},                       {Typed("1e-5"), "1e-05"},
      {Typed("1e15"), "1000000000000000.0"},           {Typed("1e16"), "1e+16"},
      {Typed("1.5e20"), "1.5e+20"},                    {Typed("-2.5e-7"), "-2.5e-07"},
      // Its 12-digit text lies on a midpoint once read as a double; exactly it
      // lies below it, and reads as the neighbour toward zero.
      {Real::FromExact(-0x1.b16908b6fep-1), "-0.8465044711475"},
      // Values of a report run: through a double "0.412237687068" read as
      // this real, exactly it is the neighbour; "-0.647734171303" reads as
      // this one exactly, through a double it did not.
      {Real::FromExact(0x1.a621a2e08cp-2), "0.4122376870682"},
      {Real::FromExact(0x1.d394d17dbp+2), "7.305958149664"},
      {Real::FromExact(-0x1.4ba3d0347ep-1), "-0.647734171303"},
      {Real::FromExact(0x1.2bfb9a0868p+5), "37.4978523881"},
      {Real::FromExact(kRealMax), "1.701411834603e+38"},
      {Real::FromExact(kRealMin), "2.938735877056e-39"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShortestText(c.value), c.text);
    EXPECT_TRUE(ReadsBackAs(c.text, c.value)) << c.text;
  }
  EXPECT_FALSE(ReadsBackAs("-0.846504471147", Real::FromExact(-0x1.b16908b6fep-1)));
  EXPECT_FALSE(ReadsBackAs("0.412237687068", Real::FromExact(0x1.a621a2e08cp-2)));
  EXPECT_TRUE(ReadsBackAs("-0.846504471147", Real::FromExact(-0x1.b16908b6fcp-1)));
}

// Below a power of two the neighbour is half as near as above it, so the
// decimal of the fewest digits may lie above the value where the nearest of
// those digits lies below, outside: 2^-30 = 9.31322574615478...e-10 reads
// back from 9.31322574616e-10 but not from 9.31322574615e-10.
TEST(ShortestText, PowersOfTwoHaveTheirShortestText) {
  struct Case {
    int power;
    const char* text;
    const char* nearestOfAsManyDigits;  // when it does not read back
  };
  const Case cases[] = {
      // Every power of two of the reals where the nearest does not read back.
      {-77, "6.61744490043e-24", "6.61744490042e-24"},
      {-67, "6.77626357804e-21", "6.77626357803e-21"},
      {-60, "8.67361737989e-19", "8.67361737988e-19"},
      {-37, "7.27595761419e-12", "7.27595761418e-12"},
      {-30, "9.31322574616e-10", "9.31322574615e-10"},
      {-27, "7.45058059693e-09", "7.45058059692e-09"},
      {63, "9.22337203686e+18", "9.22337203685e+18"},
      {66, "7.37869762949e+19", "7.37869762948e+19"},
      {86, "7.73712524554e+25", "7.73712524553e+25"},
      {119, "6.64613997893e+35", "6.64613997892e+35"},
      // Others, where it does.
      {-128, "2.938735877056e-39", nullptr},  // the smallest real: nothing below it reads back
      {-127, "5.87747175411e-39", nullptr},
      {-20, "9.53674316406e-07", nullptr},
      {-10, "0.0009765625", nullptr},
      {-1, "0.5", nullptr},
      {0, "1.0", nullptr},
      {10, "1024.0", nullptr},
      {40, "1099511627776.0", nullptr},
      {50, "1125899906843000.0", nullptr},
      {126, "8.50705917302e+37", nullptr},
  };
  for (const Case& c : cases) {
    const Real v = Real::FromExact(std::ldexp(1.0, c.power));
    EXPECT_EQ(ShortestText(v), c.text) << "2^" << c.power;
    EXPECT_EQ(ReferenceShortestText(v), c.text) << "2^" << c.power;
    EXPECT_TRUE(ReadsBackAs(c.text, v)) << c.text;
    if (c.nearestOfAsManyDigits != nullptr) {
      EXPECT_FALSE(ReadsBackAs(c.nearestOfAsManyDigits, v)) << c.text;
    }
  }
}

// Random reals over the whole range, and reals near powers of two and ten:
// the text is the search's over printf's texts read back exactly, and reads
// back through the program's own number syntax.
TEST(ShortestText, IsTheFewestDigitsThatReadBackExactly) {
  std::mt19937_64 random(7);
  std::uniform_int_distribution<int> exponent(-127, 125);
  std::uniform_real_distribution<double> mantissa(1.0, 2.0);
  std::vector<Real> values;
  for (int i = 0; i < 20000; ++i) {
    const double d = std::ldexp(mantissa(random), exponent(random));
    values.push_back(Real::FromDouble(i % 2 ? -d : d));
  }
  for (int e = -128; e <= 126; e += 3) {
    const double p = std::ldexp(1.0, e);
    for (double d : {p, p * (1 - 0x1p-40), p * (1 + 0x1p-39)})
      if (d >= kRealMin && d <= kRealMax) values.push_back(Real::FromDouble(d));
  }
  for (int k = -38; k <= 38; ++k)
    for (double f : {1.0, 1 - 1e-12, 1 + 1e-12, 5.0, 2.5})
      if (f * std::pow(10.0, k) < kRealMax) values.push_back(Real::FromDouble(f * std::pow(10.0, k)));
  int longest = 0;
  for (const Real v : values) {
    const std::string text = ShortestText(v);
    ASSERT_EQ(text, ReferenceShortestText(v)) << std::hexfloat << v.ToDouble();
    ASSERT_TRUE(ReadsBackAs(text, v)) << text;
    ASSERT_EQ(ViaParseReal(text), v) << text;
    longest = std::max(longest, SignificantDigits(text));
  }
  // 40 bits need at most 14 digits (1 + 40 log10 2, rounded up), never the 17 of a double.
  EXPECT_LE(longest, 14);
  EXPECT_GE(longest, 13);
}

// The values of a report run, where sums and products of few-bit inputs lie
// near midpoints more often than random reals do. Read back through a
// double, some texts of these would name a neighbour, or be a digit longer
// than needed.
TEST(ShortestText, MarchValuesAreTheFewestDigitsThatReadBackExactly) {
  MechanismParams p = SampleMechanism(2, 0.001);
  int steps = 0;
  RunTimeMarch(p, p.dt, MarchVariant::Report, [&](Real t, Real, const KinematicState& s) {
    ++steps;
    for (Real v : {t, s.fi1, s.fi2, s.w2, s.E2, s.Xm, s.Ym, s.Vmx, s.Vmy, s.Vm, s.Wmx, s.Wmy, s.Wm, s.Wmn, s.ROm,
                   s.Vcx, s.Vcy, s.Vc, s.Wcx, s.Wcy, s.Wc, s.Wcor}) {
      const std::string text = ShortestText(v);
      ASSERT_EQ(text, ReferenceShortestText(v)) << std::hexfloat << v.ToDouble();
    }
  });
  EXPECT_GT(steps, 1000);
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
// Their cells: floats all.
const std::vector<std::string> kValueCells = {"1.0", "2.0", "0.2", "0.5", "-0.2", "1.5", "0.1", "1.0", "0.5", "0.1"};
const std::vector<std::string> kOtherCells = {"1.0", "3.0", "0.3", "0.2", "0.1", "1.0", "0.2", "2.0", "0.7", "0.07"};
const std::vector<std::string> kParamNames = {"OA", "AB", "R", "fi1o", "fi2o", "AM", "G", "E", "tEnd", "dt"};
constexpr size_t kParams = 10;

// Two passes with a printout each into a new file: one header row (report,
// the ten parameters, then the printed labels in their order, each quoted),
// then one row per printed block, with the pass's parameters and values that
// round to the printed ones.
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
  EXPECT_EQ(header[kParams + 1], "t");
  for (std::string& name : header) name = '"' + name + '"';
  EXPECT_EQ(Split(rows[0], ','), header);
  size_t at = 1;
  const std::vector<std::string>* typed[] = {&kValueCells, &kOtherCells};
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
      {"1.", "1.0"},    {" 2.50", "2.5"}, {".2", "0.2"},  {"5e-1", "0.5"},          {"-0.2  x", "-0.2"},
      {"1.5E0", "1.5"}, {"0", "0.0"},     {"1e0", "1.0"}, {"0.123456789012345", ""}, {"0.1", "0.1"},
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

// The first cells of the rows after a file's header: the reports' numbers.
std::vector<std::string> ReportNumbers(const std::string& csv) {
  std::vector<std::string> numbers;
  for (const std::string& row : Split(csv, '\n'))
    if (!row.starts_with('"')) numbers.push_back(row.substr(0, row.find(',')));
  return numbers;
}

// Runs appended to one file: one header, at its start, and the reports
// numbered on from the last row's number, also after a row that a killed run
// left cut off; into a pipe, the header before the run's first report and
// the reports numbered from 1.
TEST(ReportData, OneHeaderAFileAndReportsNumberedOnAcrossRuns) {
  const std::string dir = MakeTempDir();
  const std::string csv = dir + "/data.csv";
  const std::string onePass = "\n" + DialogKeys(kValues) + "\r\x1b";
  const std::string twoPasses = "\n" + DialogKeys(kValues) + "\ry" + DialogKeys(kOther) + "\r\x1b";
  const std::vector<std::pair<std::string, std::string>> env = {{"SLIDERCRANK_CSV", csv},
                                                                {"SLIDERCRANK_PRINTER", "/dev/null"}};
  ProgramResult first = RunSlidercrank({onePass, env});
  ASSERT_EQ(first.status, 1) << first.err;
  const std::string once = ReadFile(csv);
  const std::vector<std::string> onceRows = Split(once, '\n');
  ASSERT_GT(onceRows.size(), 2u);
  const std::string& header = onceRows[0];
  ASSERT_TRUE(header.starts_with("\"report\",\"OA\",\"AB\",")) << header;
  const size_t blocks = onceRows.size() - 1;
  EXPECT_EQ(ReportNumbers(once), std::vector<std::string>(blocks, "1"));

  ProgramResult second = RunSlidercrank({twoPasses, env});
  ASSERT_EQ(second.status, 1) << second.err;
  const std::string twice = ReadFile(csv);
  ASSERT_TRUE(twice.starts_with(once));
  std::vector<std::string> numbers = ReportNumbers(twice);
  ASSERT_GT(numbers.size(), 2 * blocks);
  std::vector<std::string> expected(blocks, "1");
  expected.resize(2 * blocks, "2");
  expected.resize(numbers.size(), "3");
  EXPECT_EQ(numbers, expected);

  // A run killed while it wrote left a row cut off: the next row starts a
  // line of its own, and the numbers go on after the cut row's.
  WriteFile(csv, twice + "7,1.0,2.");
  ProgramResult third = RunSlidercrank({onePass, env});
  ASSERT_EQ(third.status, 1) << third.err;
  const std::string after = ReadFile(csv);
  ASSERT_TRUE(after.starts_with(twice + "7,1.0,2.\n8,1.0,2.0,")) << after.substr(twice.size(), 40);
  numbers = ReportNumbers(after);
  EXPECT_EQ(std::count(numbers.begin(), numbers.end(), "8"), static_cast<long>(blocks));

  WriteFile(dir + "/keys", twoPasses);
  const std::string command = "cd '" + dir + "' && SLIDERCRANK_VIDEO=headless SLIDERCRANK_PRINTER=/dev/null " +
                              "SLIDERCRANK_CSV=/dev/stdout '" SC_PROGRAM "' <keys | cat >piped";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << command;
  const std::string piped = ReadFile(dir + "/piped");
  const std::vector<std::string> pipedRows = Split(piped, '\n');
  EXPECT_EQ(std::count(pipedRows.begin(), pipedRows.end(), header), 1) << piped;
  EXPECT_EQ(pipedRows[0], header);
  numbers = ReportNumbers(piped);
  expected.assign(blocks, "1");
  expected.resize(numbers.size(), "2");
  EXPECT_EQ(numbers, expected);
  // The same rows as the file's second run, but for their numbers.
  auto withoutNumbers = [](const std::string& rows) {
    std::string rest;
    for (const std::string& row : Split(rows, '\n'))
      if (!row.starts_with('"')) rest += row.substr(row.find(',')) + '\n';
    return rest;
  };
  EXPECT_EQ(withoutNumbers(piped), withoutNumbers(twice.substr(once.size())));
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
