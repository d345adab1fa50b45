// How long a newly shown page stays up, by the pace setting and the step of
// the frames.
#include "platform/pace.h"
#include "platform/real.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/settings.h"

namespace {

TEST(Pace, PageHoldFollowsTheSettingAndTheFrameStep) {
  struct Case {
    PaceKind kind;
    double fps;
    double step;  // seconds of model time between frames
    double holdMs;
  };
  // The step is a real: 0.025 is 25 ms to within a few parts in 10^13.
  const double day = 24.0 * 3600 * 1000;
  const std::vector<Case> cases = {
      {PaceKind::Refresh, 0, 0.025, 1000.0 / 60},
      {PaceKind::Refresh, 0, 2, 1000.0 / 60},
      {PaceKind::Realtime, 0, 0.025, 25},
      {PaceKind::Realtime, 0, 0.5, 500},
      {PaceKind::Realtime, 0, 0.01, 1000.0 / 60},  // shorter than a refresh: still one refresh
      {PaceKind::Realtime, 0, 0, 1000.0 / 60},
      {PaceKind::Realtime, 0, -0.1, 1000.0 / 60},  // a negative step
      {PaceKind::Realtime, 0, 1e30, day},          // held at most a day
      {PaceKind::Fps, 25, 0.025, 40},
      {PaceKind::Fps, 12.5, 0.025, 80},
      {PaceKind::Fps, 1000, 3, 1},
  };
  const PaceSetting saved = gSettings.pace;
  for (const Case& c : cases) {
    gSettings.pace = {c.kind, c.fps, true};
    SetFrameStep(Real::FromDouble(c.step).ToDouble());
    EXPECT_NEAR(PageHoldMs(), c.holdMs, 1e-6) << static_cast<int>(c.kind) << " " << c.fps << " " << c.step;
  }
  gSettings.pace = saved;
  SetFrameStep(0);
  EXPECT_DOUBLE_EQ(PageHoldMs(), 1000.0 / 60) << "without the setting: one refresh";
  EXPECT_FALSE(PaceGiven());
}

// The page due n holds after an anchor is the exact time, its whole
// milliseconds exact however many holds are counted: at one refresh (50/3
// ms), at the realtime hold of a step that is no short binary fraction
// (0.3 / 4 s, as a real), and at 7.5 frames a second (400/3 ms).
TEST(Pace, DueTimesHaveTheExactTimesWholeMilliseconds) {
  __extension__ typedef __int128 Wide;
  const PaceSetting saved = gSettings.pace;
  // The issue seen: 75 refreshes after 7400 ms are 8650 ms, not 8649.
  gSettings.pace = {PaceKind::Refresh, 0, true};
  EXPECT_EQ(std::floor(PageDueMs(7400, 75)), 8650);
  EXPECT_EQ(std::floor(PageDueMs(7400, 1)), 7416);
  EXPECT_EQ(std::floor(PageDueMs(7400, 2)), 7433);

  const double step = (Real::FromDouble(0.3) / Real(4)).ToDouble();
  int e;
  const auto m = static_cast<Wide>(std::ldexp(std::frexp(step, &e), 53));  // step = m 2^(e - 53)
  struct Case {
    PaceKind kind;
    double fps;
    double anchor;
    Wide num, den;  // the hold in ms
  };
  const Case cases[] = {
      {PaceKind::Refresh, 0, 7400, 50, 3},
      {PaceKind::Refresh, 0, 1234.5, 50, 3},
      {PaceKind::Realtime, 0, 250, m * 1000, Wide{1} << (53 - e)},
      {PaceKind::Fps, 7.5, 90, 400, 3},
  };
  for (const Case& c : cases) {
    gSettings.pace = {c.kind, c.fps, true};
    SetFrameStep(step);
    // The anchor, a whole or half millisecond, in the hold's units: 2 den per ms.
    const auto anchor = static_cast<Wide>(c.anchor * 2) * c.den;
    for (uint64_t n = 1; n <= 200000; n += n < 1000 ? 1 : 97) {
      const Wide exact = anchor + 2 * static_cast<Wide>(n) * c.num;  // in units of 1 / (2 den) ms
      const auto whole = static_cast<double>(exact / (2 * c.den));
      const double due = PageDueMs(c.anchor, n);
      ASSERT_EQ(std::floor(due), whole) << static_cast<int>(c.kind) << " n " << n;
      ASSERT_LT(std::fabs(due - (c.anchor + static_cast<double>(n) * PageHoldMs())), 1e-3) << n;
    }
  }
  gSettings.pace = saved;
  SetFrameStep(0);
}

}  // namespace
