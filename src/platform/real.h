// The program's real number: a 40-bit significand with the range
// 2^-128 .. (2 - 2^-39) * 2^126. Every +, -, *, / and every Sqrt, Sin, Cos
// result is rounded to 40 significant bits, to nearest with ties away from
// zero. Results too small become 0, results too large end the program with
// fault 205; a division by an exact zero is fault 200, the square root of a
// negative number fault 207. Zero never carries a sign.
//
// The value is kept in a double, which holds every 40-bit real exactly. An
// operation computes the double result and rounds it with integer operations
// on its bits: half a unit of the 40th bit added, the bits below cut (in the
// vector register that holds the double, where the target has them). That is
// the real result unless the double is out of range (zero, too small, too
// large, or the infinity or NaN of a division by zero or the root of a
// negative number), or lies exactly on a tie while it may not be the exact
// result: its own rounding may then have hidden on which side of the tie the
// exact result lies. Ties of exact results are common (sums of like size, a
// factor with few bits) and need nothing more; a test on the operands tells
// them. Only the rest takes the exact path, out of line, which forms the
// exact error term (with fma), rounds, checks the range and reports a fault
// as found at the operation.
#pragma once

#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/fault.h"

// std::bit_cast, which not every C++ library of the targets has yet.
template <typename To, typename From>
constexpr To BitCast(const From& from) {
  return __builtin_bit_cast(To, from);
}

// The operations are inlined where speed counts (the desktop); the web page
// keeps one copy of each, for a smaller download.
#ifdef __EMSCRIPTEN__
#define SC_REAL_OP [[gnu::noinline]] inline
#else
#define SC_REAL_OP [[gnu::always_inline]] inline
#endif

class Real {
 public:
  constexpr Real() = default;
  // Whole numbers up to 2^40 in magnitude are exact.
  constexpr Real(int v) : v_(v == 0 ? 0.0 : static_cast<double>(v)) {}  // NOLINT(google-explicit-constructor)

  // Rounds a double to the nearest real; faults 205 when it is out of range.
  static Real FromDouble(double d);
  // Builds a real from a double known to hold a valid real already.
  static constexpr Real FromExact(double d) {
    Real r;
    r.v_ = d == 0 ? 0.0 : d;
    return r;
  }
  constexpr double ToDouble() const { return v_; }

  friend Real operator+(Real a, Real b);
  friend Real operator-(Real a, Real b);
  friend Real operator*(Real a, Real b);
  friend Real operator/(Real a, Real b);
  friend constexpr Real operator-(Real a) {
    Real r;
    r.v_ = 0.0 - a.v_;  // 0 stays +0
    return r;
  }
  friend constexpr Real operator+(Real a) { return a; }

  Real& operator+=(Real b) { return *this = *this + b; }
  Real& operator-=(Real b) { return *this = *this - b; }
  Real& operator*=(Real b) { return *this = *this * b; }
  Real& operator/=(Real b) { return *this = *this / b; }

  friend constexpr bool operator==(Real a, Real b) { return a.v_ == b.v_; }
  friend constexpr bool operator!=(Real a, Real b) { return a.v_ != b.v_; }
  friend constexpr bool operator<(Real a, Real b) { return a.v_ < b.v_; }
  friend constexpr bool operator<=(Real a, Real b) { return a.v_ <= b.v_; }
  friend constexpr bool operator>(Real a, Real b) { return a.v_ > b.v_; }
  friend constexpr bool operator>=(Real a, Real b) { return a.v_ >= b.v_; }

 private:
  double v_ = 0.0;

  friend Real RoundResult(double v, double err);
  friend Real Sqrt(Real x);
  friend Real Sin(Real x);
  friend Real Cos(Real x);
};

// Largest and smallest positive reals.
inline constexpr double kRealMax = 0x1.FFFFFFFFFEp126;  // (2 - 2^-39) * 2^126, about 1.7014118346e38
inline constexpr double kRealMin = 0x1p-128;

// Rounds to the nearest whole number, halves away from zero; a rounded
// magnitude of 2^31 or more is fault 207.
int32_t RoundToInt(Real x);

// A pixel number: the rounded value's low 16 bits, as a signed integer.
inline int16_t RoundToPixel(Real x) { return static_cast<int16_t>(RoundToInt(x)); }

// Ends the program with an arithmetic fault found at the caller's call site.
[[noreturn, gnu::noinline, gnu::cold]] void RealFault(int code, FaultSite site = {});

namespace real_detail {

inline constexpr uint64_t kDropMask = (uint64_t{1} << 13) - 1;  // 52 - 39 bits dropped
inline constexpr uint64_t kHalf = uint64_t{1} << 12;

// Rounds the double v, whose exact value is v + err, to 40 bits.
[[gnu::always_inline]] inline double Round40(double v, double err) {
  uint64_t bits = BitCast<uint64_t>(v);
  const uint64_t low = bits & kDropMask;
  if (low == kHalf && err != 0 && std::signbit(err) != std::signbit(v)) {
    bits &= ~kDropMask;  // exact value lies below the tie: round down
  } else {
    bits = (bits + kHalf) & ~kDropMask;  // nearest, ties away from zero; no branch on exact values
  }
  return BitCast<double>(bits);
}

// How an in-range double is cut to 40 bits: its bits plus half a unit of the
// 40th bit, the bits below cleared. With SSE2 the two 64-bit operations
// (paddq, pand) work on the register that holds the double, so the result
// never goes to an integer register and back on its way to the next
// operation; the tests on its bits, off that path, run beside. Elsewhere the
// bits are an integer (the WebAssembly build; the tests compare the two).
enum class Cut { kInteger, kVector };
#if defined(__SSE2__)
inline constexpr Cut kCut = Cut::kVector;
#else
inline constexpr Cut kCut = Cut::kInteger;
#endif

template <Cut cut>
[[gnu::always_inline]] inline double CutToReal(double v) {
  if constexpr (cut == Cut::kInteger) {
    return BitCast<double>((BitCast<uint64_t>(v) + kHalf) & ~kDropMask);
  } else {
#if defined(__SSE2__)
#if defined(__clang__)
    const __m128i x = _mm_castpd_si128(_mm_set_sd(v));  // clang drops the unused upper half's clearing
#else
    __m128d in;
    asm("" : "=x"(in) : "0"(v));  // v's own register, its upper half as it is: no instruction
    const __m128i x = _mm_castpd_si128(in);
#endif
    const __m128i half = _mm_set1_epi64x(static_cast<int64_t>(kHalf));
    const __m128i keep = _mm_set1_epi64x(static_cast<int64_t>(~kDropMask));
    return _mm_cvtsd_f64(_mm_castsi128_pd(_mm_and_si128(_mm_add_epi64(x, half), keep)));
#endif
  }
}

[[gnu::always_inline]] inline bool OnTie(double v) {
  return (BitCast<uint64_t>(v) & kDropMask) == kHalf;
}

// The doubles whose 40-bit rounding is a positive real lie in
// [kRealMin - 2^-169, kRealMax + 2^86): from the midpoint below the smallest
// real up to, not including, the midpoint above the largest. As bit patterns
// shifted left by one (the sign dropped) they are one unsigned interval, from
// kPlainLow on for kPlainSpan. Defined out of line: as constants in sight the
// compiler would write the two 64-bit numbers into every operation's code
// anew; as values in memory it keeps them in registers.
extern const uint64_t kPlainLow;
extern const uint64_t kPlainSpan;

// Whether the double sum s = a + b of two doubles is exact: with |a| >= |b|,
// s - a is exact (as in the fast two-sum), so it equals b only when s is; the
// other test covers |b| > |a|.
[[gnu::always_inline]] inline bool SumIsExact(double s, double a, double b) { return s - a == b && s - b == a; }

// Whether the product of a and b is exact because a factor has at most 13
// significant bits (its fraction bits below the 12 leading ones are zero):
// the product then has at most 40 + 13 bits.
[[gnu::always_inline]] inline bool ShortFactor(double a, double b) {
  return (BitCast<uint64_t>(a) << 24) == 0 || (BitCast<uint64_t>(b) << 24) == 0;
}

// The exact paths: each recomputes its operation, rounds the exact result and
// checks the range, and reports a fault as found at its call site, the
// operation that failed.
[[gnu::noinline, gnu::cold]] Real SumExact(double a, double b, FaultSite site = {});
[[gnu::noinline, gnu::cold]] Real ProductExact(double a, double b, FaultSite site = {});
[[gnu::noinline, gnu::cold]] Real QuotientExact(double a, double b, FaultSite site = {});
[[gnu::noinline, gnu::cold]] Real SqrtExact(double x, FaultSite site = {});

enum class Op { kSum, kProduct, kQuotient, kSqrt, kSinCos };

// Finishes operation `op` on a and b (b unused for one operand), whose
// double result is v: v cut to 40 bits (nearest, ties away from zero), when
// that is the real result. It is unless v is out of range, or v lies on a tie
// (its bits below the 40th are one half) and may not be the exact result;
// then the exact path gives it.
template <Op op, Cut cut = kCut>
[[gnu::always_inline]] inline double Finish(double v, double a, double b = 0) {
  const uint64_t bits = BitCast<uint64_t>(v);
  if ((bits << 1) - kPlainLow >= kPlainSpan) [[unlikely]] {
    if constexpr (op == Op::kSum) return SumExact(a, b).ToDouble();
    if constexpr (op == Op::kProduct) return ProductExact(a, b).ToDouble();
    if constexpr (op == Op::kQuotient) return QuotientExact(a, b).ToDouble();
    if constexpr (op == Op::kSqrt) return SqrtExact(a).ToDouble();
    if constexpr (op == Op::kSinCos) return 0.0;  // |v| <= 1: below the smallest real
  }
  // A sum or product on a tie is common (operands of like size, a factor
  // with few bits such as 3 or 1.5), and then mostly exact. The exactness
  // tests come first: at a given operation their outcome seldom changes from
  // one run of it to the next, where a tie comes and goes with the data. A
  // sine or cosine is the library's double: a tie rounds away from zero.
  const bool tie = OnTie(v);
  if constexpr (op == Op::kSum) {
    if (!SumIsExact(v, a, b) && tie) [[unlikely]]
      return SumExact(a, b).ToDouble();
  }
  if constexpr (op == Op::kProduct) {
    if (!ShortFactor(a, b) && tie) [[unlikely]]
      return ProductExact(a, b).ToDouble();
  }
  if constexpr (op == Op::kQuotient) {
    if (tie) [[unlikely]]
      return QuotientExact(a, b).ToDouble();
  }
  if constexpr (op == Op::kSqrt) {
    if (tie) [[unlikely]]
      return SqrtExact(a).ToDouble();
  }
  return CutToReal<cut>(v);
}

}  // namespace real_detail

// Rounds v + err (err the exact error of the double v, or only its sign) to
// a real: nearest, ties away from zero; faults 205 on overflow.
[[gnu::always_inline]] inline Real RoundResult(double v, double err) {
  double r = real_detail::Round40(v, err);
  double mag = std::fabs(r);
  if (mag > kRealMax) RealFault(205);
  Real out;
  out.v_ = mag < kRealMin ? 0.0 : r;
  return out;
}

SC_REAL_OP Real operator+(Real a, Real b) {
  Real out;
  out.v_ = real_detail::Finish<real_detail::Op::kSum>(a.v_ + b.v_, a.v_, b.v_);
  return out;
}

SC_REAL_OP Real operator-(Real a, Real b) {
  Real out;
  out.v_ = real_detail::Finish<real_detail::Op::kSum>(a.v_ - b.v_, a.v_, -b.v_);
  return out;
}

SC_REAL_OP Real operator*(Real a, Real b) {
  Real out;
  out.v_ = real_detail::Finish<real_detail::Op::kProduct>(a.v_ * b.v_, a.v_, b.v_);
  return out;
}

// A division by zero gives an infinity or NaN, which is out of range: the
// exact path tells it from an overflow.
SC_REAL_OP Real operator/(Real a, Real b) {
  Real out;
  out.v_ = real_detail::Finish<real_detail::Op::kQuotient>(a.v_ / b.v_, a.v_, b.v_);
  return out;
}

// The square root of a negative number is NaN, out of range.
SC_REAL_OP Real Sqrt(Real x) {
#if defined(__SSE2__)
  const double s = _mm_cvtsd_f64(_mm_sqrt_sd(_mm_setzero_pd(), _mm_set_sd(x.v_)));  // no errno path
#else
  const double s = __builtin_sqrt(x.v_);
#endif
  Real out;
  out.v_ = real_detail::Finish<real_detail::Op::kSqrt>(s, x.v_);
  return out;
}

namespace real_detail {

// The sine and cosine, rounded, of the last two angles asked for: the motion
// of point C takes those of the two angles that the linkage took them of in
// the same step.
struct Trig {
  double angle, sin, cos;
};
inline Trig gTrig[2] = {{0.0, 0.0, 1.0}, {0.0, 0.0, 1.0}};
inline int gTrigNext = 0;  // the program computes on one thread

// Computes both (one library call) and keeps them in place of the older.
const Trig& TrigOf(double angle);

[[gnu::always_inline]] inline const Trig& LookUpTrig(double angle) {
  const uint64_t bits = BitCast<uint64_t>(angle);
  if (BitCast<uint64_t>(gTrig[0].angle) == bits) return gTrig[0];
  if (BitCast<uint64_t>(gTrig[1].angle) == bits) return gTrig[1];
  return TrigOf(angle);
}

}  // namespace real_detail

// Sine and cosine: the library's double result rounded.
SC_REAL_OP Real Sin(Real x) {
  Real out;
  out.v_ = real_detail::LookUpTrig(x.v_).sin;
  return out;
}

SC_REAL_OP Real Cos(Real x) {
  Real out;
  out.v_ = real_detail::LookUpTrig(x.v_).cos;
  return out;
}
