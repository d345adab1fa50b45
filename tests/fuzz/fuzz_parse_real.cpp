// Any typed run either reads as a real on the 40-bit grid within range, or is
// refused (fault 106 in the program); nothing else may happen.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/parse_real.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view run(reinterpret_cast<const char*>(data), size < 64 ? size : 64);
  Real value;
  if (ParseReal(run, value)) {
    double d = value.ToDouble();
    if (!std::isfinite(d) || std::fabs(d) > kRealMax || (d != 0 && std::fabs(d) < kRealMin)) std::abort();
    if (d == 0 && std::signbit(d)) std::abort();
    if (real_detail::Round40(d, 0.0) != d) std::abort();
  }
  return 0;
}
