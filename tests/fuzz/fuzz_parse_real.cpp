// Differential check of ParseReal against a model of the typed-number rules,
// written here from the rules themselves:
//
//   run      = [sign] mantissa [exponent]
//   sign     = "+" | "-"
//   mantissa = digit {digit} ["." {digit}] | "." {digit}
//   exponent = ("E" | "e") [sign] (digit {digit} | "$" hex {hex})
//
// The mantissa's digits, without the point, form one whole number M that must
// not exceed the largest real (2 - 2^-39) * 2^126. The exponent as written
// lies in -63..63; the power p = exponent - (digits after the point) lies in
// -74..38; the value M * 10^p must not exceed the largest real, and below
// 2^-128 it reads as 0. Every rule is decided exactly, with big integers. An
// accepted value must be a real (40 significant bits) within one unit in its
// last place of M * 10^p, with the sign typed, and a zero without a sign.
//
// Input: the bytes are the run; a first byte 0xFF instead builds a run near
// the limits from the bytes that follow (see Generate). Built with
// SC_DIFF_DRIVER, the file is a program that checks generated runs by the
// million and prints the counts.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/parse_real.h"

namespace {

// A natural number in base 2^32, least significant limb first, no leading
// zero limbs.
class Nat {
 public:
  Nat() = default;
  explicit Nat(uint64_t v) {
    while (v != 0) limbs_.push_back(static_cast<uint32_t>(v)), v >>= 32;
  }
  bool IsZero() const { return limbs_.empty(); }

  Nat& MulAdd(uint32_t m, uint32_t a = 0) {
    uint64_t carry = a;
    for (uint32_t& limb : limbs_) {
      const uint64_t t = uint64_t{limb} * m + carry;
      limb = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<uint32_t>(carry));
    Trim();
    return *this;
  }
  Nat& Shl(int bits) {
    if (IsZero()) return *this;
    limbs_.insert(limbs_.begin(), static_cast<size_t>(bits / 32), 0u);
    const int rest = bits % 32;
    if (rest != 0) {
      uint32_t carry = 0;
      for (uint32_t& limb : limbs_) {
        const uint32_t next = limb >> (32 - rest);
        limb = (limb << rest) | carry;
        carry = next;
      }
      if (carry != 0) limbs_.push_back(carry);
    }
    return *this;
  }
  Nat& MulPow10(int n) {
    for (int i = 0; i < n; ++i) MulAdd(10);
    return *this;
  }
  // *this - b, for *this >= b.
  Nat Minus(const Nat& b) const {
    Nat r = *this;
    int64_t borrow = 0;
    for (size_t i = 0; i < r.limbs_.size(); ++i) {
      int64_t t = int64_t{r.limbs_[i]} - borrow - (i < b.limbs_.size() ? int64_t{b.limbs_[i]} : 0);
      borrow = t < 0;
      r.limbs_[i] = static_cast<uint32_t>(t + (borrow << 32));
    }
    r.Trim();
    return r;
  }
  friend int Compare(const Nat& a, const Nat& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

 private:
  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }
  std::vector<uint32_t> limbs_;
};

Nat Pow2(int n) { return Nat(1).Shl(n); }
Nat Pow10(int n) { return Nat(1).MulPow10(n); }

const Nat& Largest() {  // (2 - 2^-39) * 2^126 = 2^127 - 2^87
  static const Nat largest = Pow2(127).Minus(Pow2(87));
  return largest;
}

struct Verdict {
  bool accepted = false;
  bool negative = false;
  Nat mantissa;  // the value is mantissa * 10^power; mantissa 0 when it reads as 0
  int power = 0;
};

bool Digit(char c) { return c >= '0' && c <= '9'; }
int Hex(char c) {
  if (Digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

Verdict Model(std::string_view s) {
  Verdict v;
  size_t i = 0;
  auto at = [&](size_t k) { return k < s.size() ? s[k] : '\0'; };
  if (at(i) == '+' || at(i) == '-') v.negative = s[i++] == '-';

  std::string digits;
  size_t afterPoint = 0;
  bool point = false;
  while (Digit(at(i))) digits += s[i++];
  if (at(i) == '.') {
    point = true;
    ++i;
    while (Digit(at(i))) digits += s[i++], ++afterPoint;
  }
  if (digits.empty() && !point) return v;

  long exponent = 0;
  if (at(i) == 'E' || at(i) == 'e') {
    ++i;
    bool minus = false;
    if (at(i) == '+' || at(i) == '-') minus = s[i++] == '-';
    const bool hex = at(i) == '$';
    if (hex) ++i;
    const size_t first = i;
    while (i < s.size() && (hex ? Hex(s[i]) >= 0 : Digit(s[i]))) {
      exponent = std::min(exponent * (hex ? 16 : 10) + (hex ? Hex(s[i]) : s[i] - '0'), 1000000L);
      ++i;
    }
    if (i == first) return v;
    if (minus) exponent = -exponent;
  }
  if (i != s.size()) return v;

  Nat m;
  for (char c : digits) m.MulAdd(10, static_cast<uint32_t>(c - '0'));
  if (Compare(m, Largest()) > 0) return v;
  if (exponent < -63 || exponent > 63) return v;
  const long power = exponent - static_cast<long>(afterPoint);
  if (power < -74 || power > 38) return v;

  v.accepted = true;
  v.power = static_cast<int>(power);
  if (m.IsZero()) return v;
  const bool tooLarge = power >= 0 ? Compare(Nat(m).MulPow10(v.power), Largest()) > 0
                                    : Compare(m, Nat(Largest()).MulPow10(-v.power)) > 0;
  if (tooLarge) v.accepted = false;
  if (tooLarge || (power < 0 && Compare(Nat(m).Shl(128), Pow10(-v.power)) < 0)) return v;  // below 2^-128: 0
  v.mantissa = m;
  return v;
}

// |mantissa * 10^power - d| <= one unit in the last place of the real d.
bool WithinOneUnit(const Verdict& v, double d) {
  int e2;
  const double f = std::frexp(std::fabs(d), &e2);  // |d| = f * 2^e2, f in [0.5, 1)
  const auto m = static_cast<uint64_t>(std::ldexp(f, 53));
  const int e = e2 - 53;     // |d| = m * 2^e
  const int unit = e2 - 40;  // a real has 40 significant bits
  const int p10 = std::max(0, -v.power);
  const int p2 = std::max(0, -e);
  Nat x = Nat(v.mantissa).MulPow10(v.power + p10).Shl(p2);
  Nat y = Nat(m).Shl(e + p2).MulPow10(p10);
  Nat u = Pow2(unit + p2).MulPow10(p10);
  const Nat diff = Compare(x, y) >= 0 ? x.Minus(y) : y.Minus(x);
  return Compare(diff, u) <= 0;
}

void Show(const char* what, std::string_view run) {
  std::fprintf(stderr, "disagreement (%s) on \"", what);
  for (unsigned char c : run) {
    if (c >= 32 && c < 127 && c != '"' && c != '\\') {
      std::fputc(c, stderr);
    } else {
      std::fprintf(stderr, "\\x%02x", c);
    }
  }
  std::fprintf(stderr, "\"\n");
}

// True when ParseReal and the model agree on the run.
bool Agree(std::string_view run) {
  Real value = Real(99);
  const bool accepted = ParseReal(run, value);
  const Verdict model = Model(run);
  const double d = value.ToDouble();
  if (accepted != model.accepted) {
    Show(accepted ? "accepted, model refuses" : "refused, model accepts", run);
    return false;
  }
  if (!accepted) {
    if (d != 0) Show("refused with a value", run);
    return d == 0;
  }
  if (std::signbit(d) && d == 0) return Show("signed zero", run), false;
  if (model.mantissa.IsZero()) {
    if (d != 0) Show("not zero", run);
    return d == 0;
  }
  if (d == 0 || std::signbit(d) != model.negative) return Show("zero or wrong sign", run), false;
  if (real_detail::Round40(d, 0.0) != d || std::fabs(d) > kRealMax || std::fabs(d) < kRealMin) {
    return Show("not a real", run), false;
  }
  if (!WithinOneUnit(model, d)) return Show("value", run), false;
  return true;
}

// A run near the limits, from a few bytes: digits of a limit (cut, with the
// last digit changed), a point somewhere, leading and trailing zeros, an
// exponent in one of its forms, a sign.
std::string Generate(const uint8_t* data, size_t size) {
  auto take = [&](unsigned mod) -> unsigned {
    if (size == 0) return 0;
    --size;
    return *data++ % mod;
  };
  static const std::string kBases[] = {
      "170141183460314489226776631181521715200",  // the largest real
      "340282366920938463463374607431768211456",  // 2^128
      "293873587705571876992184134305561419454666389193021880377187926569604314863681793212890625",  // 5^128
      "1000000000000000000000000000000000000000",
      "460000000000000000000000000000000000000",
      "999999999999999999999999999999999999999",
      "170141183460469231731687303715884105728",  // 2^127
  };
  std::string digits = kBases[take(7)];
  digits.resize(1 + take(static_cast<unsigned>(digits.size())));
  if (unsigned change = take(12); change < 10) digits.back() = static_cast<char>('0' + change);
  digits.insert(0, take(4) == 0 ? take(45) : 0, '0');
  digits.append(take(3) == 0 ? take(45) : 0, '0');
  std::string run;
  if (unsigned sign = take(4); sign == 1) run += '-';
  else if (sign == 2) run += '+';
  if (unsigned at = take(static_cast<unsigned>(digits.size()) + 4); at <= digits.size()) {
    digits.insert(at, 1, '.');
  }
  run += digits;
  const unsigned form = take(6);
  if (form > 0) {
    const int exponent = static_cast<int>(take(171)) - 85;
    run += take(2) ? 'e' : 'E';
    if (exponent < 0) run += '-';
    else if (take(2)) run += '+';
    char text[16];
    if (form >= 4) {
      std::snprintf(text, sizeof text, take(2) ? "$%X" : "$%x", static_cast<unsigned>(std::abs(exponent)));
    } else {
      std::snprintf(text, sizeof text, "%d", std::abs(exponent));
    }
    run += text;
  }
  return run;
}

std::string RunOf(const uint8_t* data, size_t size) {
  if (size > 0 && data[0] == 0xFF) return Generate(data + 1, size - 1);
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!Agree(RunOf(data, size))) std::abort();
  return 0;
}

#ifdef SC_DIFF_DRIVER
// parse_real_diff [RUNS [SEED]]: checks RUNS generated runs (half near the
// limits, half random strings over the characters of the syntax) and prints
// the counts; the status is 1 on any disagreement.
#include <random>

int main(int argc, char** argv) {
  const unsigned long long runs = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;
  std::mt19937_64 random(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1);
  static const char kAlphabet[] = "0123456789000000000.+-eE$AaFfG, ";
  unsigned long long accepted = 0, disagreements = 0;
  std::vector<uint8_t> bytes;
  for (unsigned long long n = 0; n < runs; ++n) {
    bytes.clear();
    if (n % 2 == 0) {
      bytes.push_back(0xFF);
      for (int k = 0; k < 16; ++k) bytes.push_back(static_cast<uint8_t>(random()));
    } else {
      const size_t length = random() % 70;
      for (size_t k = 0; k < length; ++k) bytes.push_back(static_cast<uint8_t>(kAlphabet[random() % (sizeof kAlphabet - 1)]));
    }
    const std::string run = RunOf(bytes.data(), bytes.size());
    if (!Agree(run)) ++disagreements;
    Real v;
    accepted += ParseReal(run, v);
  }
  std::printf("runs compared: %llu, accepted: %llu, refused: %llu, disagreements: %llu\n", runs, accepted,
              runs - accepted, disagreements);
  return disagreements == 0 ? 0 : 1;
}
#endif
