#include "report/shortest_text.h"

#include <charconv>

namespace {

// The text of `value` with `digits` significant digits, in buf; its length.
int Digits(double value, int digits, char* buf, int size) {
  return static_cast<int>(std::to_chars(buf, buf + size, value, std::chars_format::general, digits).ptr - buf);
}

bool ReadsBack(const char* text, int length, double value) {
  double d = 0;
  std::from_chars(text, text + length, d);
  return real_detail::Round40(d, 0.0) == value;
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
