#include "platform/parse_real.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

std::string Zeros(int n) { return std::string(static_cast<size_t>(n), '0'); }

// Largest and smallest reals, and 2^128 (past the range of a 128-bit integer).
const std::string kLargest = "170141183460314489226776631181521715200";  // (2 - 2^-39) * 2^126
const std::string kTwoTo128 = "340282366920938463463374607431768211456";

struct Accepted {
  std::string run;
  double value;
};

TEST(ParseReal, TypedRunsAndTheirValues) {
  const Accepted cases[] = {
      // The typed runs of the syntax table.
      {"12.5", 12.5}, {"+12.5", 12.5}, {"12.50", 12.5}, {"1.25e1", 12.5}, {"1.25E+01", 12.5}, {"125e-1", 12.5},
      {"7.", 7}, {".5", 0.5}, {"0.5", 0.5}, {"5e-1", 0.5}, {"-.5", -0.5}, {"-0", 0}, {".", 0}, {"1e$A", 1e10},
      {"1e38", 1e38}, {"1e-40", 0},
      // Further forms of the syntax.
      {"-1e-40", 0}, {"1e$a", 1e10}, {"1E-$A", 1e-10}, {"+.", 0}, {"-.", 0}, {"-0.0", 0}, {".e5", 0},
      {"0e38", 0}, {"1e$26", 1e38}, {"1e-$3F", 0}, {"1e-$26", 1e-38}, {".00000000001e-63", 0},
      {"00000000000000000000000000000000000000000000001", 1},  // leading zeros are no digits of the number
      // A mantissa up to the largest real, with and without a point.
      {"1." + Zeros(38), 1}, {"1.5" + Zeros(37), 1.5}, {"0.46" + Zeros(36), 0.46},
      {"34028236692093846346337460743176821145", 3.4028236692093846346337460743176821145e37},
      {"0.34028236692093846346337460743176821145", 0.34028236692093846346337460743176821145},
      {"170141183460000000000000000000000000000", 1.7014118346e38},
      {kLargest, kRealMax}, {"-" + kLargest, -kRealMax}, {"0." + kLargest + "e39", kRealMax},
      {"1701411834603144892267766311815217152e2", kRealMax},
      {"1.7e38", 1.7e38}, {"1.7014118346e38", 1.7014118346e38},
      // Around the smallest real, 2^-128 = 2.938735877055718769921841343055614194546...e-39.
      {"2.93873587705571876992184134305561420e-39", kRealMin},
      {"2.93873587705571876992184134305561419e-39", 0},
      {"-2.93873587705571876992184134305561419e-39", 0},
      {"2.94e-39", 2.94e-39},
  };
  for (const Accepted& c : cases) {
    Real v = Real(99);
    ASSERT_TRUE(ParseReal(c.run, v)) << c.run;
    const double d = v.ToDouble();
    // Within one unit in the last place of the 40-bit real.
    const double ulp = c.value == 0 ? 0 : std::ldexp(1.0, std::ilogb(c.value) - 39);
    EXPECT_NEAR(d, c.value, ulp) << c.run;
    EXPECT_EQ(d, Real::FromDouble(d).ToDouble()) << c.run;  // a 40-bit real
    EXPECT_FALSE(d == 0 && std::signbit(d)) << c.run;
  }
}

TEST(ParseReal, MalformedOrOutOfRangeRunsAreRefused) {
  const std::string runs[] = {
      // The faults of the syntax table.
      "1,5", "5abc", "0x10", "1.2.3", "--5", "-", "e5", "1e", "1e+", "1e$", "1e64", "2e38", "1e39",
      // Further malformed runs.
      "+", "1e$G", "1e5.", "$5", "", ".e", "1e$-5", "1e+-5", "1e5e5", "1 ", "+-1", "1e$3F.",
      // Exponent as written beyond 63, power of ten beyond -74 or 38.
      "1e-64", "1e-$40", "1e$40", ".1e-74", ".000000000001e-63", "1e$27", "0e39", "0.0e-74",
      // A mantissa above the largest real: 39 zeros after the point, and the
      // numbers that a 128-bit accumulator would wrap.
      "1." + Zeros(39), "1" + Zeros(39), "0.46" + Zeros(37), "0.46" + Zeros(39), "1.5" + Zeros(38),
      kTwoTo128, "0." + kTwoTo128, "340282366920938463463374607431768211455",
      "680564733841876926926749214863536422912", "170141183460314489226776631181521715201",
      // A value above the largest real, by a little.
      "17014118346031448922677663118152171521e1", "1701411834603144892267766311815217153e2",
      "-1701411834603144892267766311815217153e2", "1.702e38", "1.7014118347e38",
  };
  for (const std::string& run : runs) {
    Real v = Real(99);
    EXPECT_FALSE(ParseReal(run, v)) << run;
    EXPECT_EQ(v.ToDouble(), 0) << run;
  }
}

}  // namespace
