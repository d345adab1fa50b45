#include "report/shortest_text.h"

#include <cstring>

// A real |v| = c * 2^q (c of 40 bits) reads back from every decimal in an
// interval about it: from the midpoint to its lower neighbour (included: a
// tie reads away from zero) up to the midpoint to its upper neighbour
// (excluded). In quarters of 2^q: from 4c - 2 up to 4c + 2; from 4c - 1 at a
// power of two, whose lower neighbour is half as near; from 4c itself at the
// smallest real, below which a text reads as 0; up to 4c itself, included, at
// the largest, above which a text does not read at all. The interval is
// W = 2^q wide (3/4 or 1/2 of that at those).
//
// At the decimal scale 10^-k with k = floor(log10 W) the interval is 1 to 10
// wide, in the manner of Schubfach: it holds a whole number, and at most one
// multiple of 10. That multiple, when there is one, is the one text of the
// fewest digits; else the fewest digits are those of this scale, and of their
// texts the one nearest v is floor(v 10^-k) or the next number up.
//
// The bounds at the scale are x * 2^(q - 2) * 10^-k for x = 4c - 2, 4c,
// 4c + 2: products of x, shifted left so that the fraction has 129 bits,
// with a 128-bit significand g of 10^-k. For k <= 0, g is exact
// (5^-k < 2^119). For k > 0 it is rounded up by less than a unit, so that the
// product exceeds the exact one by less than the shifted x < 2^47 units;
// while the exact fraction, j / 5^k, is 0 or at least 2^129 / (2 * 5^k) >
// 2^47 units (5^k < 2^61) from 0, 1/2 and 1. So a fraction below 2^47 units
// is exactly 0, any other compares with 1/2 as it stands, and none is 1/2.

namespace {

__extension__ typedef unsigned __int128 U128;

// The decimal exponents k of the interval widths of all reals.
constexpr int kMinK = -51;
constexpr int kMaxK = 26;

// 10^-k = g * 2^e, g in [2^127, 2^128), rounded up.
struct Power {
  U128 g;
  int e;
};

constexpr int BitLength(U128 x) {
  int n = 0;
  while (x != 0) x >>= 1, ++n;
  return n;
}

constexpr Power PowerOfTen(int k) {
  if (k <= 0) {
    U128 five = 1;
    for (int i = 0; i < -k; ++i) five *= 5;
    const int b = BitLength(five);
    return {five << (128 - b), -k + b - 128};
  }
  uint64_t five = 1;
  for (int i = 0; i < k; ++i) five *= 5;
  const int b = BitLength(five);
  // floor(2^(127 + b) / 5^k) by long division, then rounded up.
  U128 quotient = 0, rest = 0;
  for (int bit = 127 + b; bit >= 0; --bit) {
    rest = (rest << 1) | (bit == 127 + b ? 1 : 0);
    quotient <<= 1;
    if (rest >= five) rest -= five, quotient |= 1;
  }
  return {quotient + (rest != 0 ? 1 : 0), -k - 127 - b};
}

struct Powers {
  Power at[kMaxK - kMinK + 1];
};

constexpr Powers MakePowers() {
  Powers p{};
  for (int k = kMinK; k <= kMaxK; ++k) p.at[k - kMinK] = PowerOfTen(k);
  return p;
}

constexpr Powers kPowers = MakePowers();

// floor(log10(2^q)) and floor(log10(3/4 * 2^q)), for |q| < 2^11.
constexpr int FloorLog10Pow2(int q) { return (q * 315653) >> 20; }
constexpr int FloorLog10ThreeQuartersPow2(int q) { return (q * 315653 - 131237) >> 20; }

// The reals' exponents q (|v| = c * 2^q, 2^39 <= c < 2^40).
constexpr int kMinQ = -167;
constexpr int kMaxQ = 87;

// x * 2^(q - 2) at the scale 10^-k: its whole part, and its fraction against
// 0 and 1/2.
struct Scaled {
  uint64_t whole;
  bool zero;   // no fraction
  bool half;   // exactly one half
  bool above;  // above one half
};

// The product of x << shift and g: its bits 129 on are the whole part, the
// rest the fraction; a fraction below zeroBelow is 0.
[[gnu::always_inline]] inline Scaled At(uint64_t x, int shift, U128 g, uint64_t zeroBelow) {
  x <<= shift;
  const U128 low = U128{x} * static_cast<uint64_t>(g);
  const U128 high = U128{x} * static_cast<uint64_t>(g >> 64) + (low >> 64);  // bits 64 on
  const auto top = static_cast<uint64_t>(high >> 64), middle = static_cast<uint64_t>(high);
  const auto bottom = static_cast<uint64_t>(low);
  const bool halfBit = (top & 1) != 0, rest = (middle | bottom) != 0;
  return {top >> 1, !halfBit && middle == 0 && bottom < zeroBelow, halfBit && !rest, halfBit && rest};
}

// The shift that gives the product of a real of exponent q, at the scale
// 10^-k, a fraction of 129 bits.
constexpr int ShiftFor(int q, int k) { return 127 + q + kPowers.at[k - kMinK].e; }

// Every real's scale is in the table, and its shifted x < 2^47 (the whole
// part then fits 64 bits).
constexpr bool ScalesFit() {
  for (int q = kMinQ; q <= kMaxQ; ++q)
    for (int k : {FloorLog10Pow2(q), FloorLog10ThreeQuartersPow2(q), FloorLog10Pow2(q - 1)}) {
      if (k < kMinK || k > kMaxK) return false;
      const int shift = ShiftFor(q, k);
      if (shift < 0 || shift > 4) return false;
    }
  return true;
}
static_assert(ScalesFit());

constexpr uint64_t kTen[20] = {1,
                               10,
                               100,
                               1000,
                               10000,
                               100000,
                               1000000,
                               10000000,
                               100000000,
                               1000000000,
                               10000000000,
                               100000000000,
                               1000000000000,
                               10000000000000,
                               100000000000000,
                               1000000000000000,
                               10000000000000000,
                               100000000000000000,
                               1000000000000000000,
                               10000000000000000000u};

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The 8 decimal digits of x < 10^8, leading zeros included.
void Write8(char* out, uint32_t x) {
  const uint32_t high = x / 10000, low = x % 10000;
  std::memcpy(out, kPairs + 2 * (high / 100), 2);
  std::memcpy(out + 2, kPairs + 2 * (high % 100), 2);
  std::memcpy(out + 4, kPairs + 2 * (low / 100), 2);
  std::memcpy(out + 6, kPairs + 2 * (low % 100), 2);
}

// The n digits (no trailing zero) with the first at 10^x, as a float is
// written: plainly for -5 < x < 16, with ".0" when whole, else in exponent
// form.
char* Layout(char* p, const char* digits, int n, int x) {
  auto copy = [&p](const char* from, int count) {
    std::memcpy(p, from, static_cast<size_t>(count));
    p += count;
  };
  if (x < -4 || x >= 16) {
    *p++ = digits[0];
    if (n > 1) {
      *p++ = '.';
      copy(digits + 1, n - 1);
    }
    *p++ = 'e';
    *p++ = x < 0 ? '-' : '+';
    const int ax = x < 0 ? -x : x;
    if (ax >= 100) *p++ = static_cast<char>('0' + ax / 100);
    copy(kPairs + 2 * (ax % 100), 2);
  } else if (x < 0) {
    copy("0.0000", 1 - x);
    copy(digits, n);
  } else if (n <= x + 1) {
    copy(digits, n);
    for (int i = n; i <= x; ++i) *p++ = '0';
    copy(".0", 2);
  } else {
    copy(digits, x + 1);
    *p++ = '.';
    copy(digits + x + 1, n - x - 1);
  }
  return p;
}

}  // namespace

int ShortestTextTo(Real value, char* out) {
  const uint64_t bits = BitCast<uint64_t>(value.ToDouble());
  char* p = out;
  if ((bits << 1) == 0) {
    std::memcpy(p, "0.0", 3);
    return 3;
  }
  if (bits >> 63) *p++ = '-';
  const int q = static_cast<int>((bits >> 52) & 0x7FF) - 1075 + 13;
  const uint64_t c = ((bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52)) >> 13;
  const bool power = c == uint64_t{1} << 39;
  const bool smallest = power && q == kMinQ;
  const bool largest = c == (uint64_t{1} << 40) - 1 && q == kMaxQ;
  const int k = smallest || largest ? FloorLog10Pow2(q - 1) : power ? FloorLog10ThreeQuartersPow2(q) : FloorLog10Pow2(q);
  const U128 g = kPowers.at[k - kMinK].g;
  const int shift = ShiftFor(q, k);
  const uint64_t zeroBelow = k > 0 ? uint64_t{1} << 47 : 1;

  const uint64_t cb = c << 2;
  const Scaled v = At(cb, shift, g, zeroBelow);
  const Scaled low = At(smallest ? cb : power ? cb - 1 : cb - 2, shift, g, zeroBelow);
  // The whole numbers n with from <= n < to read back as the real.
  const uint64_t from = low.whole + (low.zero ? 0 : 1);
  uint64_t to;
  if (largest) {
    to = v.whole + 1;
  } else {
    const Scaled high = At(cb + 2, shift, g, zeroBelow);
    to = high.whole + (high.zero ? 0 : 1);
  }

  const uint64_t s = v.whole;
  const uint64_t tens = s / 10 * 10;
  uint64_t d;
  if (tens >= from) {
    d = tens;
  } else if (tens + 10 < to) {
    d = tens + 10;
  } else {
    const bool up = v.above || (v.half && (s & 1) != 0);  // the nearest, halves to even
    d = up ? s + 1 : s;
    if (d < from || d >= to) d = up ? s : s + 1;
  }
  // At the scale v is c to 10 c (20 c at the largest and the smallest), so
  // d has 12 to 14 digits.
  int n = 12 + (d >= kTen[12]) + (d >= kTen[13]);
  const int first = k + n - 1;  // the decimal exponent of d's first digit
  char digits[16];
  Write8(digits, static_cast<uint32_t>(d / kTen[8]));
  Write8(digits + 8, static_cast<uint32_t>(d % kTen[8]));
  const char* lead = digits + 16 - n;
  while (lead[n - 1] == '0') --n;
  return static_cast<int>(Layout(p, lead, n, first) - out);
}

std::string ShortestText(Real value) {
  char buf[kShortestTextMax];
  return std::string(buf, static_cast<size_t>(ShortestTextTo(value, buf)));
}
