#include "web/json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[(c >> 4) & 0xF];
      out += kHex[c & 0xF];
    } else {
      out += c;
    }
  }
  out += '"';
}

// The shorter of 15 and 17 significant digits that reads back exactly.
void AppendJsonNumber(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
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
