#include "web/json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

// Runs that need no escape go over at once.
void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  while (!text.empty()) {
    size_t plain = 0;
    while (plain < text.size() && text[plain] != '"' && text[plain] != '\\' &&
           static_cast<unsigned char>(text[plain]) >= 0x20)
      ++plain;
    out.append(text.substr(0, plain));
    if (plain == text.size()) break;
    const char c = text[plain];
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[(c >> 4) & 0xF];
      out += kHex[c & 0xF];
    }
    text.remove_prefix(plain + 1);
  }
  out += '"';
}

// A number with two decimals at most (every printed value) as such, at once;
// any other the shorter of 15 and 17 significant digits that reads back
// exactly.
void AppendJsonNumber(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  const double hundredths = std::round(value * 100);
  if (std::fabs(hundredths) < 1e15 && hundredths / 100 == value) {
    auto n = static_cast<long long>(std::fabs(hundredths));
    char digits[24];
    int i = sizeof digits;
    for (int k = 0; k < 3 || n > 0; ++k, n /= 10) {
      if (k == 2) digits[--i] = '.';
      digits[--i] = static_cast<char>('0' + n % 10);
    }
    if (hundredths < 0) digits[--i] = '-';
    out.append(digits + i, sizeof digits - i);
    return;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", value);
  if (std::strtod(text, nullptr) != value) std::snprintf(text, sizeof text, "%.17g", value);
  out += text;
}

std::string JsonVerdict(const char* why) {
  if (why == nullptr) return "{\"ok\":true}";
  std::string out = "{\"why\":";
  AppendJsonString(out, why);
  out += '}';
  return out;
}
