#include "report/format_fixed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace {

struct Example {
  double value;
  const char* report;  // width 2, 2 decimals
  const char* strip;   // the same, cut to 7 characters
};

// The worked examples of the fixed-point form, width 2 and 2 decimals.
const Example kExamples[] = {
    {3.14159, "3.14", "3.14"},
    {3, "3.00", "3.00"},
    {0.5, "0.50", "0.50"},
    {0, "0.00", "0.00"},
    {-0.004, "-0.00", "-0.00"},
    {0.006, "0.01", "0.01"},
    {0.125, "0.13", "0.13"},
    {-0.125, "-0.13", "-0.13"},
    {0.996, "1.00", "1.00"},
    {-9.996, "-10.00", "-10.00"},
    {12345.678, "12345.68", "12345.6"},
    {-1234.567, "-1234.57", "-1234.5"},
    {999999999.999, "1000000000.00", "1000000"},
    {1234567890.123, "1234567890.10", "1234567"},
    {1.5e20, "150000000000000000000.00", "1500000"},
};

TEST(FormatFixed, WorkedExamples) {
  for (const Example& ex : kExamples) {
    Real v = Real::FromDouble(ex.value);
    EXPECT_EQ(FormatFixed(v, 2, 2), ex.report) << ex.value;
    EXPECT_EQ(FormatFixed(v, 2, 2, 7), ex.strip) << ex.value;
  }
}

TEST(FormatFixed, ComputedZerosHaveNoSign) {
  EXPECT_EQ(FormatFixed(-Real(0), 2, 2), "0.00");
  EXPECT_EQ(FormatFixed(Real(0) * Real(-3), 2, 2), "0.00");
  EXPECT_EQ(FormatFixed(Real(1) - Real(1), 2, 2), "0.00");
}

TEST(FormatFixed, LargestRealKeepsElevenSignificantDigits) {
  // (2 - 2^-39) * 2^126 = 170141183460314489226776631181521715200: the 12th
  // significant digit is 0, so the 11 kept ones are 17014118346.
  EXPECT_EQ(FormatFixed(Real::FromExact(kRealMax), 2, 2),
            "170141183460000000000000000000000000000.00");
  EXPECT_EQ(FormatFixed(-Real::FromExact(kRealMax), 2, 2),
            "-170141183460000000000000000000000000000.00");
}

TEST(FormatFixed, SmallestRealRoundsToZero) {
  EXPECT_EQ(FormatFixed(Real::FromExact(kRealMin), 2, 2), "0.00");
  EXPECT_EQ(FormatFixed(-Real::FromExact(kRealMin), 2, 2), "-0.00");
  EXPECT_EQ(FormatFixed(Real::FromExact(kRealMin), 2, 11), "0.00000000000");
}

struct Shaped {
  double value;
  int width;
  int decimals;
  int maxLength;
  const char* text;
};

TEST(FormatFixed, WidthDecimalsAndMaximumLength) {
  const Shaped cases[] = {
      {3.14159, 8, 3, -1, "   3.142"},    // blanks in front up to the width
      {-2.5, 6, 0, -1, "    -3"},         // no point with 0 decimals, half away from zero
      {2.5, 1, 0, -1, "3"},
      {0.5, 1, -4, -1, "1"},              // fewer than 0 decimals act as 0
      {1.0 / 3.0, 2, 20, -1, "0.33333333333"},  // more than 11 act as 11
      {5.5, 2, 11, -1, "5.50000000000"},  // 11 significant digits at most
      {123.456, 2, 11, -1, "123.45600000000"},
      {3.14159, 10, 2, 7, "   3.14"},     // made up to min(width, maxLength)
      {3.14159, 5, 2, 7, " 3.14"},
      {12345.678, 2, 2, 3, "123"},
      {12345.678, 2, 2, 0, ""},
      {99999999999.7, 2, 2, -1, "100000000000.00"},  // carry at the 11th digit
      {0.0625, 2, 3, -1, "0.063"},        // exact tie, away from zero
      {-0.0625, 2, 3, -1, "-0.063"},
  };
  for (const Shaped& c : cases) {
    EXPECT_EQ(FormatFixed(Real::FromDouble(c.value), c.width, c.decimals, c.maxLength), c.text)
        << c.value << " " << c.width << " " << c.decimals << " " << c.maxLength;
  }
}

// A reference built on the exact decimal expansion of the value: rounds the
// digit string by hand, half away from zero, at the decimals or at the 11th
// significant digit.
std::string Reference(double v, int decimals) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.300f", std::fabs(v));
  std::string text(buf);
  size_t point = text.find('.');
  std::string digits = text.substr(0, point) + text.substr(point + 1);
  int intLen = static_cast<int>(point);
  if (text.substr(0, point) == "0") intLen = 0, digits.erase(0, 1);
  int keep = intLen + std::min(decimals, 11 - intLen);  // digits kept from the front
  std::string kept = keep > 0 ? digits.substr(0, static_cast<size_t>(keep)) : "";
  bool up = keep >= 0 && digits[static_cast<size_t>(keep)] >= '5';
  if (up) {
    int i = static_cast<int>(kept.size()) - 1;
    while (i >= 0 && kept[static_cast<size_t>(i)] == '9') kept[static_cast<size_t>(i--)] = '0';
    if (i >= 0) {
      kept[static_cast<size_t>(i)]++;
    } else {
      kept.insert(0, "1");
      ++intLen;
    }
  }
  kept.resize(static_cast<size_t>(intLen + decimals), '0');
  std::string whole = intLen > 0 ? kept.substr(0, static_cast<size_t>(intLen)) : "0";
  std::string out = (v < 0 ? "-" : "") + whole;
  if (decimals > 0) out += "." + kept.substr(static_cast<size_t>(intLen));
  return out;
}

TEST(FormatFixed, AgreesWithTheExactDecimalExpansion) {
  std::mt19937_64 random(866);
  std::uniform_real_distribution<double> exponent(-8, 30);
  for (int i = 0; i < 20000; ++i) {
    double v = std::pow(10.0, exponent(random)) * ((random() & 1) ? -1 : 1);
    Real r = Real::FromDouble(v);
    for (int decimals : {0, 1, 2, 3, 7, 11}) {
      ASSERT_EQ(FormatFixed(r, 0, decimals), Reference(r.ToDouble(), decimals)) << r.ToDouble() << " " << decimals;
    }
  }
}

}  // namespace
