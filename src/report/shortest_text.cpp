#include "report/shortest_text.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The text of `value` with `digits` significant digits, in buf; its length.
// (printf's %g: the C library's conversions are exact and work wherever the
// program is built, the web page's libraries included.)
int Digits(double value, int digits, char* buf, int size) {
  return std::snprintf(buf, static_cast<size_t>(size), "%.*g", digits, value);
}

bool ReadsBack(const char* text, int /*length*/, double value) {
  return real_detail::Round40(std::strtod(text, nullptr), 0.0) == value;
}

}  // namespace

std::string ShortestText(Real value) {
  const double v = value.ToDouble();
  if (v == 0) return "0";
  char buf[32];
  // More digits never read back worse, so the fewest are found by halving;
  // 17 digits give the double itself.
  int lo = 1, hi = 17;
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (ReadsBack(buf, Digits(v, mid, buf, sizeof buf), v)) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  return std::string(buf, static_cast<size_t>(Digits(v, lo, buf, sizeof buf)));
}
