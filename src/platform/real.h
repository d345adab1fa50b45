// The program's real number: a 40-bit significand with the range
// 2^-128 .. (2 - 2^-39) * 2^126. Every +, -, *, / and every Sqrt, Sin, Cos
// result is rounded to 40 significant bits, to nearest with ties away from
// zero. Results too small become 0, results too large end the program with
// fault 205; a division by an exact zero is fault 200, the square root of a
// negative number fault 207. Zero never carries a sign.
//
// The value is kept in a double, which holds every 40-bit real exactly. An
// operation computes the double result and rounds it to 40 bits; only when
// that result lies exactly on a 40-bit tie is the exact error term formed
// (with fma), so the common path stays cheap.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/fault.h"

// std::bit_cast, which not every C++ library of the targets has yet.
template <typename To, typename From>
constexpr To BitCast(const From& from) {
  return __builtin_bit_cast(To, from);
}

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
  friend constexpr Real operator-(Real a) { return FromExact(-a.v_); }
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
};

// Largest and smallest positive reals.
inline constexpr double kRealMax = 0x1.FFFFFFFFFEp126;  // (2 - 2^-39) * 2^126, about 1.7014118346e38
inline constexpr double kRealMin = 0x1p-128;

Real Sqrt(Real x);
Real Sin(Real x);
Real Cos(Real x);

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

[[gnu::always_inline]] inline bool OnTie(double v) {
  return (BitCast<uint64_t>(v) & kDropMask) == kHalf;
}

}  // namespace real_detail

[[gnu::always_inline]] inline Real RoundResult(double v, double err) {
  double r = real_detail::Round40(v, err);
  double mag = std::fabs(r);
  if (mag > kRealMax) RealFault(205);
  Real out;
  out.v_ = mag < kRealMin ? 0.0 : r;
  return out;
}

[[gnu::always_inline]] inline Real operator+(Real a, Real b) {
  double s = a.v_ + b.v_;
  double err = 0;
  if (real_detail::OnTie(s)) {
    double bb = s - a.v_;
    err = (a.v_ - (s - bb)) + (b.v_ - bb);
  }
  return RoundResult(s, err);
}

[[gnu::always_inline]] inline Real operator-(Real a, Real b) { return a + (-b); }

[[gnu::always_inline]] inline Real operator*(Real a, Real b) {
  double p = a.v_ * b.v_;
  double err = real_detail::OnTie(p) ? std::fma(a.v_, b.v_, -p) : 0.0;
  return RoundResult(p, err);
}

[[gnu::always_inline]] inline Real operator/(Real a, Real b) {
  if (b.v_ == 0) RealFault(200);
  double q = a.v_ / b.v_;
  // a - q*b is exact; its sign against b's tells on which side of q the quotient lies.
  double err = 0;
  if (real_detail::OnTie(q)) {
    double rem = std::fma(-q, b.v_, a.v_);
    err = (rem == 0) ? 0.0 : ((rem > 0) == (b.v_ > 0) ? 1.0 : -1.0);
  }
  return RoundResult(q, err);
}
