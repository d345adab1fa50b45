#include "platform/real.h"

#include "platform/fault.h"

Real Real::FromDouble(double d) { return RoundResult(d, 0.0); }

void RealFault(int code, [[maybe_unused]] FaultSite site) { FatalRuntimeError(code, CALLER_LOCATION(site)); }

namespace real_detail {

const uint64_t kPlainLow = BitCast<uint64_t>(0x1p-128 - 0x1p-169) << 1;
const uint64_t kPlainSpan = (BitCast<uint64_t>(0x1.FFFFFFFFFFp126) << 1) - kPlainLow;

namespace {

// The real nearest v + err, in r; false when it is beyond the largest real.
bool RoundExact(double v, double err, Real& r) {
  const double rounded = Round40(v, err);
  const double mag = std::fabs(rounded);
  if (mag > kRealMax) return false;
  r = Real::FromExact(mag < kRealMin ? 0.0 : rounded);
  return true;
}

}  // namespace

Real SumExact(double a, double b, [[maybe_unused]] FaultSite site) {
  const double s = a + b;
  double err = 0;
  if (OnTie(s)) {  // the exact error of the sum (two-sum)
    const double bb = s - a;
    err = (a - (s - bb)) + (b - bb);
  }
  Real r;
  if (!RoundExact(s, err, r)) FatalRuntimeError(205, CALLER_LOCATION(site));
  return r;
}

Real ProductExact(double a, double b, [[maybe_unused]] FaultSite site) {
  const double p = a * b;
  const double err = OnTie(p) ? std::fma(a, b, -p) : 0.0;
  Real r;
  if (!RoundExact(p, err, r)) FatalRuntimeError(205, CALLER_LOCATION(site));
  return r;
}

Real QuotientExact(double a, double b, [[maybe_unused]] FaultSite site) {
  if (b == 0) FatalRuntimeError(200, CALLER_LOCATION(site));
  const double q = a / b;
  // a - q*b is exact; its sign against b's tells on which side of q the quotient lies.
  double err = 0;
  if (OnTie(q)) {
    const double rem = std::fma(-q, b, a);
    err = (rem == 0) ? 0.0 : ((rem > 0) == (b > 0) ? 1.0 : -1.0);
  }
  Real r;
  if (!RoundExact(q, err, r)) FatalRuntimeError(205, CALLER_LOCATION(site));
  return r;
}

Real SqrtExact(double x, [[maybe_unused]] FaultSite site) {
  if (x < 0) FatalRuntimeError(207, CALLER_LOCATION(site));
  const double s = std::sqrt(x);
  // x - s*s is exact; its sign tells on which side of s the root lies.
  const double err = OnTie(s) ? std::fma(-s, s, x) : 0.0;
  Real r;
  if (!RoundExact(s, err, r)) FatalRuntimeError(205, CALLER_LOCATION(site));
  return r;
}

const Trig& TrigOf(double angle) {
  Trig& t = gTrig[gTrigNext];
  gTrigNext ^= 1;
  t.angle = angle;
  t.sin = Finish<Op::kSinCos>(std::sin(angle), angle);
  t.cos = Finish<Op::kSinCos>(std::cos(angle), angle);
  return t;
}

}  // namespace real_detail

// x plus a half of x's sign, cut towards zero: halves away from zero. The sum
// is exact for a 40-bit x below 2^31 in magnitude (it needs at most 41 bits,
// or lies strictly between 0.25 and 0.75), and at least 2^31 in magnitude
// exactly when the rounded value is; this needs no library call (std::round
// is one in WebAssembly).
int32_t RoundToInt(Real x) {
  const double s = x.ToDouble() + std::copysign(0.5, x.ToDouble());
  if (!(std::fabs(s) < 0x1p31)) RealFault(207);
  return static_cast<int32_t>(s);
}
