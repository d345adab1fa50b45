#include "platform/parse_real.h"

#include <cstdlib>
#include <string>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

bool ParseReal(std::string_view s, Real& value) {
  value = Real();
  size_t i = 0;
  const size_t n = s.size();
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';

  // Mantissa: digits [. digits] or . digits; the digits form one whole number.
  __extension__ typedef unsigned __int128 U128;
  const U128 limit = (U128{1} << 127) - (U128{1} << 87);  // the largest real
  U128 mantissa = 0;
  std::string digits;
  bool tooLarge = false;
  bool any = false;
  int fraction = 0;
  auto takeDigit = [&](char c) {
    if (!tooLarge) {
      mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
      tooLarge = mantissa > limit;
      if (mantissa != 0) digits += c;
    }
  };
  while (i < n && IsDigit(s[i])) takeDigit(s[i++]), any = true;
  if (i < n && s[i] == '.') {
    ++i;
    any = true;
    while (i < n && IsDigit(s[i])) takeDigit(s[i++]), ++fraction;
  }
  if (!any) return false;

  // Exponent: E or e, optional sign, decimal digits or $ and hex digits.
  int exponent = 0;
  if (i < n && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    bool expNegative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) expNegative = s[i++] == '-';
    int base = 10;
    if (i < n && s[i] == '$') base = 16, ++i;
    size_t first = i;
    while (i < n) {
      int d = base == 16 ? HexValue(s[i]) : (IsDigit(s[i]) ? s[i] - '0' : -1);
      if (d < 0) break;
      if (exponent < 1000) exponent = exponent * base + d;
      ++i;
    }
    if (i == first) return false;
    if (expNegative) exponent = -exponent;
  }
  if (i != n) return false;
  if (tooLarge || exponent < -63 || exponent > 63) return false;
  int power = exponent - fraction;
  if (power < -74 || power > 38) return false;
  if (mantissa == 0) return true;

  // The nearest long double to mantissa * 10^power, then the real nearest it.
  digits += 'e' + std::to_string(power);
  long double exact = std::strtold(digits.c_str(), nullptr);
  double rounded = real_detail::Round40(static_cast<double>(exact), 0.0);
  if (rounded > kRealMax) return false;
  if (rounded < kRealMin) return true;
  value = Real::FromExact(negative ? -rounded : rounded);
  return true;
}
