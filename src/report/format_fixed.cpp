#include "report/format_fixed.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace {

__extension__ typedef unsigned __int128 U128;

constexpr int kSignificant = 11;
constexpr int kMaxDecimals = 11;

struct Pow10Table {
  U128 v[39];
  constexpr Pow10Table() : v() {
    v[0] = 1;
    for (int i = 1; i < 39; ++i) v[i] = v[i - 1] * 10;
  }
};
constexpr Pow10Table kPow10;

int DigitCount(U128 x) {
  int n = 0;
  while (n < 39 && x >= kPow10.v[n]) ++n;
  return n;
}

// Writes x in decimal, at least minDigits digits; returns the count.
int WriteDigits(uint64_t x, int minDigits, char* out) {
  char tmp[24];
  int n = 0;
  do {
    tmp[n++] = static_cast<char>('0' + x % 10);
    x /= 10;
  } while (x != 0);
  while (n < minDigits) tmp[n++] = '0';
  for (int i = 0; i < n; ++i) out[i] = tmp[n - 1 - i];
  return n;
}

}  // namespace

std::string FormatFixed(Real value, int width, int decimals, int maxLength) {
  const int d = std::clamp(decimals, 0, kMaxDecimals);
  const double v = value.ToDouble();
  const bool negative = v < 0;

  // |v| = m * 2^e exactly.
  const uint64_t bits = std::bit_cast<uint64_t>(std::fabs(v));
  const int biased = static_cast<int>(bits >> 52);
  uint64_t m = bits & ((uint64_t{1} << 52) - 1);
  int e;
  if (biased == 0) {
    e = -1074;
  } else {
    m |= uint64_t{1} << 52;
    e = biased - 1075;
  }

  // Digits of the integer part before rounding decide where rounding happens.
  U128 whole = 0;
  if (e >= 0) {
    whole = U128{m} << e;
  } else if (-e < 64) {
    whole = m >> -e;
  }
  const int intDigits = whole == 0 ? 0 : DigitCount(whole);
  const int places = std::min(d, kSignificant - intDigits);  // negative: whole positions dropped

  // q = |v| * 10^places, rounded half away from zero.
  uint64_t q = 0;
  if (m != 0) {
    if (places >= 0) {
      const U128 num = U128{m} * kPow10.v[places];
      if (e >= 0) {
        q = static_cast<uint64_t>(num << e);
      } else if (-e <= 100) {  // beyond that num / 2^-e is far below one half
        const int sh = -e;
        const U128 rem = num & ((U128{1} << sh) - 1);
        q = static_cast<uint64_t>(num >> sh);
        if (rem >= (U128{1} << (sh - 1))) ++q;
      }
    } else {
      U128 num = m;
      U128 den = kPow10.v[-places];
      if (e >= 0) {
        num <<= e;
      } else {
        den <<= -e;
      }
      const U128 rem = num % den;
      q = static_cast<uint64_t>(num / den);
      if (rem >= den - rem) ++q;
    }
  }

  char buf[64];
  int n = 0;
  if (negative) buf[n++] = '-';
  char digits[24];
  if (places >= 0) {
    const int len = WriteDigits(q, places + 1, digits);
    const int intLen = len - places;
    std::copy(digits, digits + intLen, buf + n);
    n += intLen;
    if (d > 0) {
      buf[n++] = '.';
      std::copy(digits + intLen, digits + len, buf + n);
      n += places;
      std::fill(buf + n, buf + n + (d - places), '0');
      n += d - places;
    }
  } else {
    const int len = WriteDigits(q, 1, digits);
    std::copy(digits, digits + len, buf + n);
    n += len;
    std::fill(buf + n, buf + n + (-places), '0');
    n += -places;
    if (d > 0) {
      buf[n++] = '.';
      std::fill(buf + n, buf + n + d, '0');
      n += d;
    }
  }

  std::string text(buf, static_cast<size_t>(n));
  int padTo = width;
  if (maxLength >= 0) {
    if (static_cast<int>(text.size()) > maxLength) text.resize(static_cast<size_t>(maxLength));
    padTo = std::min(width, maxLength);
  }
  if (static_cast<int>(text.size()) < padTo) {
    text.insert(0, static_cast<size_t>(padTo - static_cast<int>(text.size())), ' ');
  }
  return text;
}
