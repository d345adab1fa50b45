#include "platform/pace.h"

#include <algorithm>
#include <optional>

#include "platform/settings.h"

namespace {
double gFrameStepSeconds = 0;
std::optional<PaceSetting> gChosen;
}  // namespace

void SetFrameStep(double step) {
  gFrameStepSeconds = step;
  if (gChosen) {
    gSettings.pace = *gChosen;
    gChosen.reset();
  }
}

void ChoosePace(const PaceSetting& pace) { gChosen = pace; }

double PageHoldMs() {
  switch (gSettings.pace.kind) {
    case PaceKind::Refresh: break;
    case PaceKind::Realtime: return std::clamp(gFrameStepSeconds * 1000, kRefreshMs, kLongestHoldMs);
    case PaceKind::Fps: return 1000 / gSettings.pace.fps;
  }
  return kRefreshMs;
}

bool PaceGiven() { return gSettings.pace.explicit_; }
