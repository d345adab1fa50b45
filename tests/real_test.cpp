#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "platform/real.h"

namespace {

__extension__ typedef unsigned __int128 U128;

volatile double gSink;

// The real for m * 2^e with a 40-bit m, built without Real arithmetic.
Real Make(uint64_t m, int e) { return Real::FromExact(std::ldexp(static_cast<double>(m), e)); }

// Rounds the exact value v * 2^e (v of any width) to 40 bits, ties away from
// zero, and returns it as a double: the reference for the operators.
double RoundReference(U128 v, int e) {
  int width = 0;
  for (U128 t = v; t != 0; t >>= 1) ++width;
  if (width <= 40) return std::ldexp(static_cast<double>(static_cast<uint64_t>(v)), e);
  int drop = width - 40;
  U128 kept = v >> drop;
  U128 rest = v - (kept << drop);
  U128 half = U128{1} << (drop - 1);
  if (rest >= half) ++kept;  // ties away from zero on the magnitude
  return std::ldexp(static_cast<double>(static_cast<uint64_t>(kept)), e + drop);
}

TEST(RealRounding, TiesGoAwayFromZeroAndNearTiesFollowTheExactValue) {
  const Real one = 1;
  // 1 + 2^-40 is exactly halfway between 1 and 1 + 2^-39.
  EXPECT_EQ((one + Make(1, -40)).ToDouble(), 1 + std::ldexp(1.0, -39));
  EXPECT_EQ((-one - Make(1, -40)).ToDouble(), -1 - std::ldexp(1.0, -39));
  // Just below that tie: the double sum lands on the tie, the exact one does not.
  Real belowTie = Make((uint64_t{1} << 40) - 1, -80);  // 2^-40 - 2^-80
  EXPECT_EQ((one + belowTie).ToDouble(), 1.0);
  EXPECT_EQ((belowTie + one).ToDouble(), 1.0);  // the smaller operand first
  EXPECT_EQ((-belowTie - one).ToDouble(), -1.0);
  EXPECT_EQ((one - (-belowTie)).ToDouble(), 1.0);
  // The double difference 2 - (2^-40 + 2^-79) lands on the tie between 2 - 2^-39 and 2.
  EXPECT_EQ((Real(2) - Make((uint64_t{1} << 39) + 1, -79)).ToDouble(), 2.0 - std::ldexp(1.0, -39));
  // (1 + 2^-39)(1 - 2^-40) = 1 + 2^-40 - 2^-79: below the tie as well.
  Real a = Make((uint64_t{1} << 39) + 1, -39);
  Real b = Make((uint64_t{1} << 40) - 1, -40);
  EXPECT_EQ((a * b).ToDouble(), 1.0);
  // An exact product on a tie rounds up: (1 + 2^-20)^2 = 1 + 2^-19 + 2^-40.
  Real c = Make((uint64_t{1} << 20) + 1, -20);
  EXPECT_EQ((c * c).ToDouble(), 1 + std::ldexp(1.0, -19) + std::ldexp(1.0, -39));
}

TEST(RealRounding, ProductsQuotientsAndSumsMatchAnExactReference) {
  std::mt19937_64 rng(12345);
  auto mantissa = [&] { return (uint64_t{1} << 39) | (rng() & ((uint64_t{1} << 39) - 1)); };
  for (int i = 0; i < 300000; ++i) {
    uint64_t ma = mantissa(), mb = mantissa();
    Real a = Make(ma, -39), b = Make(mb, -39);
    ASSERT_EQ((a * b).ToDouble(), RoundReference(U128{ma} * mb, -78)) << ma << " * " << mb;
    // a / b = (ma << 80) / mb * 2^-80, with a sticky bit for the remainder.
    U128 num = U128{ma} << 80;
    U128 q = num / mb;
    U128 r = num % mb;
    U128 sticky = (q << 1) | (r != 0 ? 1 : 0);
    ASSERT_EQ((a / b).ToDouble(), RoundReference(sticky, -81)) << ma << " / " << mb;
    int shift = static_cast<int>(rng() % 60);
    Real small = Make(mb, -39 - shift);
    ASSERT_EQ((a + small).ToDouble(), RoundReference((U128{ma} << shift) + mb, -39 - shift))
        << ma << " + " << mb << " >> " << shift;
    const int gap = 1 + shift % 59;  // a - b stays positive
    ASSERT_EQ((a - Make(mb, -39 - gap)).ToDouble(), RoundReference((U128{ma} << gap) - mb, -39 - gap))
        << ma << " - " << mb << " >> " << gap;
    ASSERT_EQ((-small - a).ToDouble(), -RoundReference((U128{ma} << shift) + mb, -39 - shift))
        << "-" << mb << " >> " << shift << " - " << ma;
  }
}

// Factors of few bits (3, 1.5, typed values) make exact products that often
// lie on a tie; long factors make inexact ones that seldom do. Both kinds,
// with either factor first.
TEST(RealRounding, ProductsOfShortAndLongFactorsMatchAnExactReference) {
  std::mt19937_64 rng(54321);
  int ties = 0;
  for (int i = 0; i < 300000; ++i) {
    const int bits = 1 + static_cast<int>(rng() % 40);  // significant bits of the first factor
    const uint64_t ma = (uint64_t{1} << (bits - 1)) | (rng() & ((uint64_t{1} << (bits - 1)) - 1));
    const uint64_t mb = (uint64_t{1} << 39) | (rng() & ((uint64_t{1} << 39) - 1));
    const Real a = Make(ma, -(bits - 1)), b = Make(mb, -39);
    const double expected = RoundReference(U128{ma} * mb, -(bits - 1) - 39);
    ASSERT_EQ((a * b).ToDouble(), expected) << ma << " * " << mb;
    ASSERT_EQ((b * -a).ToDouble(), -expected) << mb << " * -" << ma;
    const U128 exact = U128{ma} * mb;
    int width = 0;
    for (U128 t = exact; t != 0; t >>= 1) ++width;
    if (width > 40 && (exact & ((U128{1} << (width - 40)) - 1)) == (U128{1} << (width - 41))) ++ties;
  }
  EXPECT_GT(ties, 3000);  // the exact ties are well covered
}

// Square roots against the integer square root of the scaled argument.
TEST(RealRounding, SquareRootsMatchAnExactReference) {
  std::mt19937_64 rng(999);
  for (int i = 0; i < 300000; ++i) {
    const uint64_t m = (uint64_t{1} << 39) | (rng() & ((uint64_t{1} << 39) - 1));
    const int odd = static_cast<int>(rng() % 2);  // m * 2^(odd - 39): an even power of two after scaling
    const Real x = Make(m, odd - 39);
    // sqrt(m * 2^(odd - 39)) = sqrt(m * 2^(odd + 81)) * 2^-60; the radicand has 121 or 122 bits.
    const U128 radicand = U128{m} << (odd + 81);
    U128 root = 0;
    for (int bit = 63; bit >= 0; --bit) {
      const U128 trial = root | (U128{1} << bit);
      if (trial * trial <= radicand) root = trial;
    }
    const U128 sticky = (root << 1) | (root * root != radicand ? 1 : 0);
    ASSERT_EQ(Sqrt(x).ToDouble(), RoundReference(sticky, -61)) << m << " " << odd;
  }
}

// Every operator against the same operation finished with the cut on the
// double's bits in an integer register (the WebAssembly build's, and every
// build's before the vector cut), on 10^7 random operations: operands of 1 to
// 40 bits, of like exponents (sums on a tie are common then) and of any, with
// either sign, and results that underflow to 0.
TEST(RealRounding, VectorAndIntegerCutsGiveTheSameReals) {
  using real_detail::Cut;
  using real_detail::Finish;
  using real_detail::Op;
  std::mt19937_64 rng(20240530);
  auto below = [&](int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); };
  auto operand = [&](int exponent) {
    const int bits = 1 + below(40);
    const uint64_t m = (uint64_t{1} << (bits - 1)) | (rng() & ((uint64_t{1} << (bits - 1)) - 1));
    const Real r = Make(m, exponent - (bits - 1));
    return rng() % 2 ? -r : r;
  };
  int ties = 0;
  for (int i = 0; i < 2000000; ++i) {
    // Exponents -62..61 keep every result below the largest real; one pair
    // in eight lies near the smallest, where results underflow.
    const int ea = i % 8 == 0 ? -128 + below(40) : -62 + below(124);
    const int eb = i % 2 == 0 ? std::clamp(ea - 2 + below(5), -62, 61) : -62 + below(124);
    const Real a = operand(ea), b = operand(eb);
    const double x = a.ToDouble(), y = b.ToDouble(), root = std::fabs(x);
    ASSERT_EQ((a + b).ToDouble(), (Finish<Op::kSum, Cut::kInteger>(x + y, x, y))) << x << " + " << y;
    ASSERT_EQ((a - b).ToDouble(), (Finish<Op::kSum, Cut::kInteger>(x - y, x, -y))) << x << " - " << y;
    ASSERT_EQ((a * b).ToDouble(), (Finish<Op::kProduct, Cut::kInteger>(x * y, x, y))) << x << " * " << y;
    ASSERT_EQ((a / b).ToDouble(), (Finish<Op::kQuotient, Cut::kInteger>(x / y, x, y))) << x << " / " << y;
    ASSERT_EQ(Sqrt(Real::FromExact(root)).ToDouble(), (Finish<Op::kSqrt, Cut::kInteger>(std::sqrt(root), root)))
        << "sqrt " << root;
    ties += real_detail::OnTie(x + y) + real_detail::OnTie(x * y);
  }
  EXPECT_GT(ties, 50000);  // the rounding's exact path is well covered
}

TEST(RealRounding, SqrtSinCosGiveFortyBitResults) {
  EXPECT_EQ(Sqrt(Real(4)).ToDouble(), 2.0);
  for (double x : {0.3, 1.7, 2.0, 1e10, 12345.678}) {
    Real r = Real::FromDouble(x);
    for (Real v : {Sqrt(r), Sin(r), Cos(r)}) {
      double d = v.ToDouble();
      EXPECT_EQ(d, Real::FromDouble(d).ToDouble()) << x;  // already on the 40-bit grid
    }
    EXPECT_NEAR(Sqrt(r).ToDouble(), std::sqrt(Real::FromDouble(x).ToDouble()), std::sqrt(x) * 1e-11);
  }
}

// The sines and cosines of the last angles are kept: asked for again, in any
// order and interleaved with others, each is the library's value rounded.
TEST(RealRounding, SinesAndCosinesOfAnglesAskedForAgain) {
  std::mt19937_64 rng(4242);
  std::vector<Real> angles = {Real(0), Real(1), -Real(1), Real::FromDouble(3e-39)};
  for (int i = 0; i < 6; ++i) angles.push_back(Real::FromDouble(static_cast<double>(rng() % 100000) / 997.0 - 50));
  for (int i = 0; i < 20000; ++i) {
    const Real x = angles[rng() % angles.size()];
    const bool sine = rng() % 2;
    const Real got = sine ? Sin(x) : Cos(x);
    const Real want = Real::FromDouble(sine ? std::sin(x.ToDouble()) : std::cos(x.ToDouble()));
    ASSERT_EQ(got.ToDouble(), want.ToDouble()) << (sine ? "sin " : "cos ") << x.ToDouble();
    ASSERT_FALSE(std::signbit(got.ToDouble()) && got == Real(0));
  }
}

TEST(RealRange, SmallResultsBecomeZeroAndZeroHasNoSign) {
  Real tiny = Real::FromDouble(std::ldexp(1.0, -128));
  EXPECT_EQ(tiny.ToDouble(), std::ldexp(1.0, -128));
  EXPECT_EQ((tiny * Real::FromDouble(0.5)).ToDouble(), 0.0);
  EXPECT_EQ(Real::FromDouble(std::ldexp(1.0, -129)).ToDouble(), 0.0);
  for (Real z : {-Real(0), Real(0) * Real(-3), Real(-2) + Real(2), tiny * Real::FromDouble(-0.5)}) {
    EXPECT_EQ(z.ToDouble(), 0.0);
    EXPECT_FALSE(std::signbit(z.ToDouble()));
  }
  Real largest = Real::FromDouble(kRealMax);
  EXPECT_EQ(largest.ToDouble(), std::ldexp(std::ldexp(1.0, 40) - 1, 87));
}

TEST(RealRange, RoundingToWholeNumbers) {
  struct Case {
    double in;
    int32_t whole;
    int16_t pixel;
  };
  for (Case c : {Case{2.5, 3, 3}, Case{-2.5, -3, -3}, Case{2.4999, 2, 2}, Case{-0.5, -1, -1},
                 Case{70000, 70000, 4464}, Case{-70000, -70000, -4464}, Case{2147483647.25, 2147483647, -1}}) {
    Real r = Real::FromDouble(c.in);
    EXPECT_EQ(RoundToInt(r), c.whole) << c.in;
    EXPECT_EQ(RoundToPixel(r), c.pixel) << c.in;
  }
  // Reals of every size below 2^31, many of them halves or next to them,
  // against the library's rounding.
  std::mt19937_64 rng(777);
  for (int i = 0; i < 200000; ++i) {
    const int e = -60 + static_cast<int>(rng() % 91);  // 2^-60 .. 2^30
    const uint64_t m = (uint64_t{1} << 39) | (rng() & ((uint64_t{1} << 39) - 1));
    double d = std::ldexp(static_cast<double>(m), e - 39);
    if (i % 3 == 0) d = std::floor(d) + 0.5 + (i % 2 ? 0 : std::ldexp(1.0, e - 39) * (rng() % 2 ? 1 : -1));
    const Real r = Real::FromDouble(i % 4 < 2 ? d : -d);
    ASSERT_EQ(RoundToInt(r), static_cast<int32_t>(std::round(r.ToDouble()))) << r.ToDouble();
  }
}

// The fault report goes to standard output; the death tests read it on stderr.
#define EXPECT_FAULT(statement, code)                                                     \
  EXPECT_EXIT(                                                                           \
      {                                                                                  \
        dup2(2, 1);                                                                      \
        statement;                                                                       \
      },                                                                                 \
      testing::ExitedWithCode(code), "^Runtime error " #code " at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n$")

TEST(RealFaultsDeathTest, EndTheProgramWithTheirCodes) {
  volatile double big = kRealMax;
  EXPECT_FAULT(Real::FromDouble(big) * Real(2), 205);
  EXPECT_FAULT(Real::FromDouble(big) + Real::FromDouble(big), 205);
  EXPECT_FAULT(Real(1) / Real(0), 200);
  EXPECT_FAULT(Real(0) / Real(0), 200);
  EXPECT_FAULT(Sqrt(Real(-1)), 207);
  EXPECT_FAULT(RoundToInt(Real::FromDouble(2147483647.5)), 207);
  EXPECT_FAULT(RoundToInt(Real::FromDouble(-2147483647.5)), 207);
}

// The fault report of `fault` (run in a child process) as written.
template <class Fault>
std::string FaultReport(Fault fault) {
  int fds[2];
  if (pipe(fds) != 0) return "";
  const pid_t child = fork();
  if (child == 0) {
    dup2(fds[1], 1);
    fault();
    _exit(0);
  }
  close(fds[1]);
  std::string out;
  char buf[256];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  waitpid(child, nullptr, 0);
  return out;
}

// Reals that the compiler cannot see through.
Real Opaque(double d) {
  volatile double v = d;
  return Real::FromDouble(v);
}

[[gnu::noinline]] void Overflow(int which) {
  const Real big = Opaque(kRealMax);
  Real r = which == 0 ? big * big : big + big;  // two operations, two places
  gSink = r.ToDouble();
}

TEST(RealFaultsDeathTest, NameTheFailingOperation) {
  const std::string product = FaultReport([] { Overflow(0); });
  const std::string sum = FaultReport([] { Overflow(1); });
  ASSERT_EQ(product.substr(0, 21), "Runtime error 205 at ") << product;
  ASSERT_EQ(sum.substr(0, 21), "Runtime error 205 at ") << sum;
  EXPECT_NE(product, sum);
  EXPECT_EQ(FaultReport([] { Overflow(0); }), product);  // a fixed place
}

}  // namespace
