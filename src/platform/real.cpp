#include "platform/real.h"

#include "platform/fault.h"

Real Real::FromDouble(double d) { return RoundResult(d, 0.0); }

void RealFault(int code, [[maybe_unused]] FaultSite site) { FatalRuntimeError(code, CALLER_LOCATION(site)); }

Real Sqrt(Real x) {
  double v = x.ToDouble();
  if (v < 0) RealFault(207);
  double s = std::sqrt(v);
  double err = real_detail::OnTie(s) ? std::fma(-s, s, v) : 0.0;
  return RoundResult(s, err);
}

Real Sin(Real x) { return RoundResult(std::sin(x.ToDouble()), 0.0); }

Real Cos(Real x) { return RoundResult(std::cos(x.ToDouble()), 0.0); }

int32_t RoundToInt(Real x) {
  double r = std::round(x.ToDouble());  // halves away from zero
  if (std::fabs(r) >= 0x1p31) RealFault(207);
  return static_cast<int32_t>(r);
}
