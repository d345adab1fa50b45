#include "platform/parse_real.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// A positive decimal number: digits (no leading zero) times 10^exponent.
struct Decimal {
  std::string_view digits;
  int exponent;
};

// The largest real, (2 - 2^-39) * 2^126, and the smallest, 2^-128 = 5^128 * 10^-128.
constexpr Decimal kLargest = {"170141183460314489226776631181521715200", 0};
constexpr Decimal kSmallest = {
    "293873587705571876992184134305561419454666389193021880377187926569604314863681793212890625", -128};

// The order of a and b: -1, 0 or 1.
int Compare(Decimal a, Decimal b) {
  const long aLead = static_cast<long>(a.digits.size()) + a.exponent;  // places before the point
  const long bLead = static_cast<long>(b.digits.size()) + b.exponent;
  if (aLead != bLead) return aLead < bLead ? -1 : 1;
  const size_t n = std::max(a.digits.size(), b.digits.size());
  for (size_t i = 0; i < n; ++i) {
    const char x = i < a.digits.size() ? a.digits[i] : '0';
    const char y = i < b.digits.size() ? b.digits[i] : '0';
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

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

  // Mantissa: digits [. digits] or . digits; the digits form one whole
  // number, kept exactly as its digits without leading zeros.
  std::string digits;
  bool any = false;
  int fraction = 0;
  auto takeDigit = [&](char c) {
    if (c != '0' || !digits.empty()) digits += c;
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
  if (exponent < -63 || exponent > 63) return false;
  const int power = exponent - fraction;
  if (power < -74 || power > 38) return false;
  if (digits.empty()) return true;  // zero
  if (Compare({digits, 0}, kLargest) > 0) return false;
  const Decimal exact = {digits, power};
  if (Compare(exact, kLargest) > 0) return false;
  if (Compare(exact, kSmallest) < 0) return true;  // reads as 0

  // The nearest long double to the exact value, then the real nearest it;
  // between the smallest and the largest real, so is the rounded value.
  digits += 'e' + std::to_string(power);
  const long double nearest = std::strtold(digits.c_str(), nullptr);
  const double rounded = real_detail::Round40(static_cast<double>(nearest), 0.0);
  value = Real::FromExact(negative ? -rounded : rounded);
  return true;
}
