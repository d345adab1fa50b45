// Where a fault is reported: the location names the failing statement, so
// two different statements give two different locations and the same
// statement the same one, run after run. (A wrapper around the operations
// that report their caller's site, or their inlining, would merge them.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace {

// The "SSSS:OOOO" of a fault report on standard output.
std::string Location(const ProgramResult& r) {
  const std::string prefix = "Runtime error 205 at ";
  if (!r.out.starts_with(prefix) || r.out.size() < prefix.size() + 9) return "";
  return r.out.substr(prefix.size(), 9);
}

ProgramResult Overflow(const std::vector<std::string>& values) { return RunSlidercrank({"\n" + DialogKeys(values), {}}); }

TEST(FaultLocation, TwoStatementsTwoLocationsTheSameStatementTheSameOne) {
  // E = 1e38 overflows the square of the crank's rate; OA = 1e38 with
  // AB = 1.5e38 overflows the sum that places B.
  const std::vector<std::string> rate = {"1", "2", "0.2", "0.5", "-0.2", "1.5", "0.1", "1e38", "0.5", "0.1"};
  const std::vector<std::string> place = {"1e38", "1.5e38", "0.2", "0.5", "-0.2", "1.5", "0.1", "1", "0.5", "0.1"};
  const ProgramResult a = Overflow(rate), b = Overflow(place), again = Overflow(rate);
  ASSERT_EQ(a.status, 205) << a.out;
  ASSERT_EQ(b.status, 205) << b.out;
  const std::string la = Location(a), lb = Location(b);
  ASSERT_EQ(la.size(), 9u) << a.out;
  ASSERT_EQ(lb.size(), 9u) << b.out;
  EXPECT_NE(la, lb);
  EXPECT_EQ(Location(again), la);
}

}  // namespace
