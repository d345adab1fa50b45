#include "platform/pace.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/settings.h"

namespace {

__extension__ typedef unsigned __int128 U128;

double gFrameStepSeconds = 0;
std::optional<PaceSetting> gChosen;

// A hold as the exact fraction num / unit of milliseconds.
struct Hold {
  U128 num;
  uint64_t unit;
};

constexpr Hold kRefresh{50, 3};  // 1000 / 60
constexpr Hold kDay{24 * 3600 * 1000, 1};

// d = m * 2^e with m odd (d > 0, finite).
void Split(double d, uint64_t& m, int& e) {
  m = static_cast<uint64_t>(std::ldexp(std::frexp(d, &e), 53));
  e -= 53;
  while ((m & 1) == 0) m >>= 1, ++e;
}

Hold CurrentHold() {
  switch (gSettings.pace.kind) {
    case PaceKind::Refresh: break;
    case PaceKind::Realtime: {
      // The step as seconds: m 2^e * 1000 ms, from one refresh to a day.
      const double ms = gFrameStepSeconds * 1000;
      if (!(ms > kRefreshMs)) return kRefresh;
      if (ms >= kLongestHoldMs) return kDay;
      uint64_t m;
      int e;
      Split(gFrameStepSeconds, m, e);
      if (e >= 0) return {U128{m} * 1000 << e, 1};
      return {U128{m} * 1000, uint64_t{1} << -e};  // the step is at least 1/60 s: -e < 64
    }
    case PaceKind::Fps: {
      // 1000 / (m 2^e) ms.
      uint64_t m;
      int e;
      Split(gSettings.pace.fps, m, e);
      if (e >= 0) return {1000, m << e};  // fps <= 1000
      return {U128{1000} << -e, m};       // fps >= 1 / 86400: -e < 71
    }
  }
  return kRefresh;
}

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
  const Hold h = CurrentHold();
  return static_cast<double>(h.num) / static_cast<double>(h.unit);
}

PageHolds HoldsOf(uint64_t n) {
  const Hold h = CurrentHold();
  const U128 total = n * h.num;
  return {static_cast<uint64_t>(total / h.unit), static_cast<uint64_t>(total % h.unit), h.unit};
}

double PageDueMs(double anchorMs, uint64_t n) {
  constexpr int kGrid = 20;  // bits below the millisecond
  const PageHolds holds = HoldsOf(n);
  // In units of 2^-20 ms: the anchor (on the grid already, or just after a
  // point of it), the whole milliseconds, and the fraction rounded down and up.
  const auto whole = static_cast<uint64_t>(std::floor(std::ldexp(anchorMs, kGrid))) + (holds.ms << kGrid);
  const U128 scaled = U128{holds.rest} << kGrid;
  const auto down = static_cast<uint64_t>(scaled / holds.unit);
  const uint64_t up = down + (scaled % holds.unit != 0 ? 1 : 0);
  const uint64_t ms = (whole + down) >> kGrid;  // the exact time's whole milliseconds
  const uint64_t due = std::min(whole + up, ((ms + 1) << kGrid) - 1);
  return std::ldexp(static_cast<double>(due), -kGrid);
}

bool PaceGiven() { return gSettings.pace.explicit_; }
