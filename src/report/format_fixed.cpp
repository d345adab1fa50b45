#include "report/format_fixed.h"

#include <algorithm>
#include <bit>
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

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes x in decimal, at least minDigits digits, ending just before end;
// returns the first character.
inline char* WriteDigitsBackwards(uint64_t x, int minDigits, char* end) {
  char* p = end;
  while (x >= 100) {
    const auto pair = static_cast<unsigned>(x % 100);
    x /= 100;
    p -= 2;
    std::memcpy(p, kPairs + 2 * pair, 2);
  }
  if (x >= 10) {
    p -= 2;
    std::memcpy(p, kPairs + 2 * x, 2);
  } else {
    *--p = static_cast<char>('0' + x);
  }
  while (end - p < minDigits) *--p = '0';
  return p;
}

constexpr uint64_t kPow10Small[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000,
                                     1000000000, 10000000000, 100000000000};

// The text of q / 10^D, sign first when negative, with D decimals; q / 10^D
// is at most 10^11. Written straight out, front to back.
template <int D>
int WriteScaled(bool negative, uint64_t q, char* out) {
  out[0] = '-';
  char* p = out + (negative ? 1 : 0);
  const uint64_t whole = q / kPow10Small[D];
  if (whole < 10) {
    *p++ = static_cast<char>('0' + whole);
  } else if (whole < 100) {
    std::memcpy(p, kPairs + 2 * whole, 2);
    p += 2;
  } else {
    // Digits from the bit length: log10(2) ~ 1233 / 4096, one too many at most.
    int digits = ((64 - std::countl_zero(whole)) * 1233 >> 12) + 1;
    if (whole < kPow10Small[digits - 1]) --digits;
    p += digits;
    WriteDigitsBackwards(whole, 1, p);
  }
  if constexpr (D > 0) {
    *p++ = '.';
    const uint64_t part = q % kPow10Small[D];
    if constexpr (D == 1) {
      *p++ = static_cast<char>('0' + part);
    } else if constexpr (D == 2) {
      std::memcpy(p, kPairs + 2 * part, 2);
      p += 2;
    } else {
      p += D;
      WriteDigitsBackwards(part, D, p);
    }
  }
  return static_cast<int>(p - out);
}

int WriteScaled(bool negative, uint64_t q, int d, char* out) {
  switch (d) {
    case 0: return WriteScaled<0>(negative, q, out);
    case 1: return WriteScaled<1>(negative, q, out);
    case 2: return WriteScaled<2>(negative, q, out);
    default: return WriteScaled<3>(negative, q, out);
  }
}

}  // namespace

int FormatFixedTo(Real value, int decimals, char* out) {
  const int d = std::clamp(decimals, 0, kMaxDecimals);
  const double v = value.ToDouble();

  // The usual case, in 64 bits: up to 3 decimals, all of them kept (the
  // integer part has at most 11 - d digits), and |v| < 2^52, so m * 10^d <
  // 2^63. Below 2^-11 the value rounds to 0 at 3 decimals.
  if (d <= 3) {
    const uint64_t bits = BitCast<uint64_t>(v) & ~(uint64_t{1} << 63);
    const int e = static_cast<int>(bits >> 52) - 1075;
    if (e < -63) return WriteScaled(v < 0, 0, d, out);
    const uint64_t m = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
    if (e < 0 && (m >> -e) < kPow10Small[kSignificant - d]) {
      const uint64_t num = m * kPow10Small[d];
      const uint64_t q = (num >> -e) + ((num >> (-e - 1)) & 1);  // half away from zero
      return WriteScaled(v < 0, q, d, out);
    }
  }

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
  char digits[24];
  char* const end = digits + sizeof digits;
  const char* first = WriteDigitsBackwards(q, places >= 0 ? places + 1 : 1, end);
  const auto len = static_cast<int>(end - first);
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

int FormatFixedTo(Real value, int width, int decimals, int maxLength, char* out) {
  int n = FormatFixedTo(value, decimals, out);
  int padTo = width;
  if (maxLength >= 0) {
    n = std::min(n, maxLength);
    padTo = std::min(width, maxLength);
  }
  if (n >= padTo) return n;
  std::memmove(out + (padTo - n), out, static_cast<size_t>(n));  // blanks in front
  std::memset(out, ' ', static_cast<size_t>(padTo - n));
  return padTo;
}

std::string FormatFixed(Real value, int width, int decimals, int maxLength) {
  char text[kFixedTextMax];
  if (width <= kFixedTextMax) return {text, static_cast<size_t>(FormatFixedTo(value, width, decimals, maxLength, text))};
  std::string wide(static_cast<size_t>(width), ' ');
  wide.resize(static_cast<size_t>(FormatFixedTo(value, width, decimals, maxLength, wide.data())));
  return wide;
}
