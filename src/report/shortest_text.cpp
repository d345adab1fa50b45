#include "report/shortest_text.h"

// A real |v| = m * 2^e (m of 40 bits) is scaled by 10^s so that its integer
// part N has 17 or 18 digits. A text of at most 17 digits is then a whole
// number C at that scale (its digits followed by zeros), and it reads back
// as v exactly when it lies between the midpoints to v's neighbours, at
// v * 10^s -+ u (u half a unit of v's 40th bit, at the scale): low <= C <
// high for two whole bounds. N, its fraction and the bounds come from exact
// products of m with 5^s or 2^-s, of at most 170 bits.

namespace {

__extension__ typedef unsigned __int128 U128;

constexpr int kMaxFive = 55;  // 5^55 < 2^128

struct Tables {
  U128 five[kMaxFive + 1];
  uint64_t ten[20];
};

constexpr Tables MakeTables() {
  Tables t{};
  t.five[0] = 1;
  for (int i = 1; i <= kMaxFive; ++i) t.five[i] = t.five[i - 1] * 5;
  t.ten[0] = 1;
  for (int i = 1; i < 20; ++i) t.ten[i] = t.ten[i - 1] * 10;
  return t;
}

constexpr Tables kTables = MakeTables();

// c * f / 2^k rounded down, when it fits 64 bits, and whether anything was
// cut off; k >= 0.
uint64_t MulShift(uint64_t c, U128 f, int k, bool& rest) {
  const U128 lo = U128{c} * static_cast<uint64_t>(f);
  const U128 hi = U128{c} * static_cast<uint64_t>(f >> 64);
  const U128 mid = (lo >> 64) + static_cast<uint64_t>(hi);
  const uint64_t w0 = static_cast<uint64_t>(lo), w1 = static_cast<uint64_t>(mid);
  const uint64_t w2 = static_cast<uint64_t>((hi >> 64) + (mid >> 64));
  if (k == 0) {
    rest = false;
    return w0;
  }
  if (k < 64) {
    rest = (w0 << (64 - k)) != 0;
    return (w0 >> k) | (w1 << (64 - k));
  }
  if (k == 64) {
    rest = w0 != 0;
    return w1;
  }
  if (k < 128) {
    rest = w0 != 0 || (w1 << (128 - k)) != 0;
    return (w1 >> (k - 64)) | (w2 << (128 - k));
  }
  rest = w0 != 0 || w1 != 0 || (k > 128 && (w2 << (192 - k)) != 0);
  return k == 128 ? w2 : w2 >> (k - 128);
}

// c * f * 2^-k rounded up; k may be negative when the product is whole.
uint64_t MulShiftUp(uint64_t c, U128 f, int k) {
  if (k <= 0) return static_cast<uint64_t>(U128{c} * f) << -k;
  bool rest;
  const uint64_t q = MulShift(c, f, k, rest);
  return q + (rest ? 1 : 0);
}

// One real at its scale: V = N + a fraction below 1. A text, at the scale
// the whole number C, reads back exactly when low <= C < high.
struct Scaled {
  uint64_t n;     // the integer part, 17 or 18 digits
  int digits;     // of n
  int exponent;   // the decimal exponent of n's first digit
  int fraction;   // against one half: -1 below (or none), 0 a half, 1 above
  bool whole;     // no fraction
  uint64_t low, high;
};

void Scale(double magnitude, Scaled& r) {
  const uint64_t bits = BitCast<uint64_t>(magnitude);
  const int e = static_cast<int>(bits >> 52) - 1075 + 13;  // magnitude = m * 2^e
  const uint64_t m = ((bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52)) >> 13;
  // 10^k0 <= 2^(e + 39) <= magnitude < 2^(e + 40) < 10^(k0 + 2).
  const int k0 = ((e + 39) * 78913) >> 18;
  const int s = 16 - k0;
  // The bounds in halves of v's 40th bit: the midpoints 2m - 1 and 2m + 1;
  // below a power of two the lower one is half as far (in quarters: 4m - 1).
  // Below the smallest real a text reads as 0, above the largest not at all.
  const bool smallest = m == uint64_t{1} << 39 && e == -167;
  const bool largest = m == (uint64_t{1} << 40) - 1 && e == 87;
  const bool power = m == uint64_t{1} << 39;
  if (s >= 0) {
    // V = m * 5^s * 2^-t.
    const U128 five = kTables.five[s];
    const int t = -(e + s);
    if (t <= 0) {
      r.n = static_cast<uint64_t>(U128{m} * five) << -t;
      r.fraction = -1;
      r.whole = true;
    } else {
      bool lower;
      const uint64_t q = MulShift(m, five, t - 1, lower);  // N and the bit below it
      r.n = q >> 1;
      const bool halfBit = q & 1;
      r.fraction = halfBit ? (lower ? 1 : 0) : -1;
      r.whole = !halfBit && !lower;
    }
    r.low = smallest ? MulShiftUp(m, five, t) : power ? MulShiftUp(4 * m - 1, five, t + 2)
                                                       : MulShiftUp(2 * m - 1, five, t + 1);
    r.high = MulShiftUp(2 * m + 1, five, t + 1);  // the largest real is above 10^17: s < 0
  } else {
    // Magnitudes of 10^17 and more: V = m * 2^g / 5^-s, g = e + s > 0.
    const U128 five = kTables.five[-s];
    const int g = e + s;
    const U128 a = U128{m} << g;
    r.n = static_cast<uint64_t>(a / five);
    const U128 rem = a % five;
    r.fraction = 2 * rem < five ? -1 : 2 * rem == five ? 0 : 1;
    r.whole = rem == 0;
    // c 2^g / 5^-s in units of 2^units, rounded up; not the smallest real.
    auto up = [&](uint64_t c, int units) {
      const U128 den = five << units;
      return static_cast<uint64_t>(((U128{c} << g) + den - 1) / den);
    };
    r.low = power ? up(4 * m - 1, 2) : up(2 * m - 1, 1);
    r.high = largest ? static_cast<uint64_t>(a / five) + 1 : up(2 * m + 1, 1);  // C <= V
  }
  r.digits = r.n >= kTables.ten[17] ? 18 : 17;
  r.exponent = r.digits - 1 - s;
}

// V rounded to `precision` significant digits, halves to even: the digits
// d, and C = d * 10^(digits - precision) at the scale.
struct Rounded {
  uint64_t c;
  uint64_t d;
};

template <int kDigits, int kPrecision>
Rounded RoundTo(const Scaled& v) {
  constexpr int kDropped = kDigits - kPrecision;
  constexpr uint64_t kUnit = kTables.ten[kDropped];
  const uint64_t q = v.n / kUnit;
  const uint64_t rest = v.n - q * kUnit;
  bool up;
  if constexpr (kDropped == 0) {
    up = v.fraction > 0 || (v.fraction == 0 && (q & 1));
  } else {
    up = rest > kUnit / 2 || (rest == kUnit / 2 && (!v.whole || (q & 1)));
  }
  return up ? Rounded{(q + 1) * kUnit, q + 1} : Rounded{q * kUnit, q};
}

// The binary search for the fewest digits that read back, over lo..hi, its
// steps unrolled so that every division is by a constant: more digits never
// read back worse. The precision found and the value rounded to it.
template <int kDigits, int kLo, int kHi>
int Search(const Scaled& v, Rounded& r) {
  if constexpr (kLo == kHi) {
    r = RoundTo<kDigits, kLo>(v);
    return kLo;
  } else {
    constexpr int kMid = (kLo + kHi) / 2;
    const Rounded mid = RoundTo<kDigits, kMid>(v);
    if (v.low <= mid.c && mid.c < v.high) {
      if constexpr (kLo == kMid) {
        r = mid;
        return kMid;
      } else {
        return Search<kDigits, kLo, kMid>(v, r);
      }
    }
    return Search<kDigits, kMid + 1, kHi>(v, r);
  }
}

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The `count` lowest decimal digits of d, leading zeros included.
char* WriteDigits(char* out, uint64_t d, int count) {
  char* p = out + count;
  while (p - out >= 2) {
    p -= 2;
    const char* pair = kPairs + 2 * (d % 100);
    p[0] = pair[0];
    p[1] = pair[1];
    d /= 100;
  }
  if (p > out) *--p = static_cast<char>('0' + d % 10);
  return out + count;
}

// As printf's %.<precision>g writes the value rounded to d.
int Write(bool negative, const Scaled& v, uint64_t d, int precision, char* out) {
  char* p = out;
  if (negative) *p++ = '-';
  int x = v.exponent;
  if (d == kTables.ten[precision]) {  // rounded up to the next power of ten
    d /= 10;
    ++x;
  }
  int count = precision;
  while (count > 1 && d % 10 == 0) d /= 10, --count;
  if (x < -4 || x >= precision) {
    *p++ = static_cast<char>('0' + d / kTables.ten[count - 1]);
    if (count > 1) {
      *p++ = '.';
      p = WriteDigits(p, d % kTables.ten[count - 1], count - 1);
    }
    *p++ = 'e';
    *p++ = x < 0 ? '-' : '+';
    const int ax = x < 0 ? -x : x;
    if (ax >= 100) *p++ = static_cast<char>('0' + ax / 100);
    p = WriteDigits(p, static_cast<uint64_t>(ax % 100), 2);
  } else if (x >= 0) {
    if (count <= x + 1) {
      p = WriteDigits(p, d, count);
      for (int i = count; i <= x; ++i) *p++ = '0';
    } else {
      p = WriteDigits(p, d / kTables.ten[count - x - 1], x + 1);
      *p++ = '.';
      p = WriteDigits(p, d % kTables.ten[count - x - 1], count - x - 1);
    }
  } else {
    *p++ = '0';
    *p++ = '.';
    for (int i = -1; i > x; --i) *p++ = '0';
    p = WriteDigits(p, d, count);
  }
  return static_cast<int>(p - out);
}

}  // namespace

int ShortestTextTo(Real value, char* out) {
  const double v = value.ToDouble();
  if (v == 0) {
    *out = '0';
    return 1;
  }
  Scaled scaled;
  Scale(v < 0 ? -v : v, scaled);
  // 17 digits give the double itself.
  Rounded r;
  const int precision =
      scaled.digits == 17 ? Search<17, 1, 17>(scaled, r) : Search<18, 1, 17>(scaled, r);
  return Write(v < 0, scaled, r.d, precision, out);
}

std::string ShortestText(Real value) {
  char buf[kShortestTextMax];
  return std::string(buf, static_cast<size_t>(ShortestTextTo(value, buf)));
}
