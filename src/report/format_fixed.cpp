#include "report/format_fixed.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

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
  if ((x >> 64) == 0) {
    const auto small = static_cast<uint64_t>(x);
    while (n < 20 && small >= static_cast<uint64_t>(kPow10.v[n])) ++n;
    return n;
  }
  while (n < 39 && x >= kPow10.v[n]) ++n;
  return n;
}

// q's decimal digits, at least minDigits of them (with leading zeros), at
// out; returns their number.
int WriteDigits(uint64_t q, int minDigits, char* out) {
  const auto n = static_cast<int>(std::to_chars(out, out + 20, q).ptr - out);
  if (n >= minDigits) return n;
  std::memmove(out + (minDigits - n), out, static_cast<size_t>(n));
  std::memset(out, '0', static_cast<size_t>(minDigits - n));
  return minDigits;
}

}  // namespace

int FormatFixedTo(Real value, int decimals, char* out) {
  const int d = std::clamp(decimals, 0, kMaxDecimals);
  const double v = value.ToDouble();

  // |v| = m * 2^e exactly.
  const uint64_t bits = BitCast<uint64_t>(std::fabs(v));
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
    if (places >= 0 && places <= 3 && e < 0 && e > -64) {
      // The common case in 64 bits: m * 10^places < 2^63.
      const uint64_t num = m * static_cast<uint64_t>(kPow10.v[places]);
      const int sh = -e;
      q = num >> sh;
      if (((num >> (sh - 1)) & 1) != 0) ++q;
    } else if (places >= 0) {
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

  char* p = out;
  if (v < 0) *p++ = '-';
  char first[24];
  const int len = WriteDigits(q, places >= 0 ? places + 1 : 1, first);
  if (places >= 0) {
    const int intLen = len - places;
    std::memcpy(p, first, static_cast<size_t>(intLen));
    p += intLen;
    if (d > 0) {
      *p++ = '.';
      std::memcpy(p, first + intLen, static_cast<size_t>(places));
      p += places;
      std::memset(p, '0', static_cast<size_t>(d - places));
      p += d - places;
    }
  } else {
    std::memcpy(p, first, static_cast<size_t>(len));
    p += len;
    std::memset(p, '0', static_cast<size_t>(-places));
    p += -places;
    if (d > 0) {
      *p++ = '.';
      std::memset(p, '0', static_cast<size_t>(d));
      p += d;
    }
  }
  return static_cast<int>(p - out);
}

std::string FormatFixed(Real value, int width, int decimals, int maxLength) {
  char buf[kFixedTextMax];
  int n = FormatFixedTo(value, decimals, buf);
  int padTo = width;
  if (maxLength >= 0) {
    n = std::min(n, maxLength);
    padTo = std::min(width, maxLength);
  }
  std::string text;
  if (n < padTo) text.assign(static_cast<size_t>(padTo - n), ' ');
  text.append(buf, static_cast<size_t>(n));
  return text;
}
