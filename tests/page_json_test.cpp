// The JSON texts in which the module answers the page: every number reads
// back as the same double, the printed values' two decimals at once; strings
// escape what JSON must.
#include "web/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

std::string Number(double v) {
  std::string out;
  AppendJsonNumber(out, v);
  return out;
}

TEST(PageJson, NumbersReadBackExactly) {
  struct Case {
    double value;
    const char* text;  // nullptr: any text that reads back
  };
  const Case cases[] = {
      {0, "0.00"},          {0.5, "0.50"},      {-0.26, "-0.26"},     {0.05, "0.05"},
      {-0.05, "-0.05"},     {12345.68, "12345.68"}, {1e12, "1000000000000.00"},
      {0.125, "0.125"},     {1.0 / 3, nullptr}, {1e15, nullptr},       {-1e300, nullptr},
      {5e-324, nullptr},    {1.7014118346046923e38, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string text = Number(c.value);
    if (c.text != nullptr) {
      EXPECT_EQ(text, c.text);
    }
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), c.value) << text;
  }
  // Every value of two decimals that a printout holds, around the places
  // where the digits carry.
  for (long long h = -100100; h <= 100100; h += 7) {
    const double v = static_cast<double>(h) / 100;
    ASSERT_EQ(std::strtod(Number(v).c_str(), nullptr), v) << Number(v);
  }
  EXPECT_EQ(Number(std::numeric_limits<double>::infinity()), "null");
  EXPECT_EQ(Number(std::nan("")), "null");
}

TEST(PageJson, StringsEscapeQuotesBackslashesAndControls) {
  std::string out;
  AppendJsonString(out, std::string("a\"b\\c\nd\x01 \xd0\xa4", 11));
  EXPECT_EQ(out, "\"a\\\"b\\\\c\\u000ad\\u0001 \xd0\xa4\"");
  EXPECT_EQ(JsonVerdict(nullptr), "{\"ok\":true}");
  EXPECT_EQ(JsonVerdict("expected \"on\""), "{\"why\":\"expected \\\"on\\\"\"}");
}

}  // namespace
