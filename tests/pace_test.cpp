// How long a newly shown page stays up, by the pace setting and the step of
// the frames.
#include "platform/pace.h"
#include "platform/real.h"

#include <gtest/gtest.h>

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

}  // namespace
