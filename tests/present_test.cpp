// The present core over a watched display whose clock moves only by its
// waits: what is shown when, the pace of new pages, the cursor's blink, and
// how a closed display and a stop reach the caller.
#include "platform/present.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/backends/backend.h"
#include "platform/console.h"
#include "platform/graph.h"
#include "platform/screen.h"
#include "platform/text_out.h"

namespace {

class WatchedBackend final : public DisplayBackend {
 public:
  struct Shown {
    double at;
    std::vector<PictureArea> areas;
    bool atRefresh;
    uint8_t firstPixel;
  };
  std::vector<Shown> shown;
  std::vector<double> waits;  // the deadlines asked for
  double clock = 0;
  bool closed = false;
  bool atRefreshDisplay = false;
  std::optional<int> key;
  int keyAfterWaits = -1;  // a key 'k' comes with that many waits

  bool Watched() const override { return true; }
  void Show(const uint8_t* picture, std::span<const PictureArea> areas, bool atRefresh) override {
    shown.push_back({clock, {areas.begin(), areas.end()}, atRefresh, picture[0]});
  }
  bool ShowsAtRefresh() const override { return atRefreshDisplay; }
  double NowMs() override { return clock; }
  void Wait(double untilMs) override {
    waits.push_back(untilMs);
    if (untilMs != kForever) clock = std::max(clock, untilMs);
    if (keyAfterWaits > 0 && --keyAfterWaits == 0) key = 'k';
  }
  std::optional<int> TakeKey() override { return std::exchange(key, std::nullopt); }
  bool TakeBreak() override { return false; }
  void DropKeys() override {}
  bool Closed() override { return closed; }
  void Tone(unsigned) override {}
  void NoTone() override {}
  void Shutdown(int) override {}
};

WatchedBackend* Start() {
  auto* b = new WatchedBackend;
  InstallBackend(b);
  gScreen = ScreenState{};
  StartPresent();
  return b;
}

TEST(Present, ChangesAreShownAtMostOnceARefreshAndTheRestByTheNextWait) {
  WatchedBackend* b = Start();
  ASSERT_EQ(b->shown.size(), 1u) << "the first picture at the start";
  b->clock = 100;
  PutText("a");  // a refresh after the last present: shown at once
  ASSERT_EQ(b->shown.size(), 2u);
  b->clock = 105;
  PutText("b");
  PutText("c");
  EXPECT_EQ(b->shown.size(), 2u) << "within a refresh of the last present";
  EXPECT_FALSE(WaitMs(1));
  ASSERT_EQ(b->shown.size(), 3u) << "the wait shows what is left over";
  EXPECT_EQ(b->shown.back().at, 105);
  EXPECT_FALSE(b->shown.back().atRefresh);
}

TEST(Present, TheCursorBlinksDuringALineReadOnlyAndOnlyItsCellIsRepainted) {
  WatchedBackend* b = Start();
  b->clock = 1000;
  gScreen.lineInput = true;
  ScreenChanged();
  const size_t first = b->shown.size();
  EXPECT_FALSE(WaitMs(400));  // 1000 + 400: the cursor changes at 1064, 1197, 1330
  ASSERT_EQ(b->shown.size(), first + 3);
  for (size_t i = first; i < b->shown.size(); ++i) {
    ASSERT_EQ(b->shown[i].areas.size(), 1u);
    EXPECT_EQ(b->shown[i].areas[0].w, kCellWidth);
    EXPECT_EQ(b->shown[i].areas[0].h, kCellHeight);
  }
  EXPECT_NEAR(b->shown[first].at, 1064, 1);
  EXPECT_NEAR(b->shown[first + 2].at, 1330, 1);

  gScreen.lineInput = false;
  ScreenChanged();
  const size_t still = b->shown.size();
  EXPECT_FALSE(WaitMs(400));
  EXPECT_LE(b->shown.size(), still + 1) << "no blink outside a line read";
}

TEST(Present, NewPagesAreHeldForTheirPaceWithoutDrift) {
  for (bool atRefresh : {false, true}) {
    WatchedBackend* b = Start();
    b->atRefreshDisplay = atRefresh;
    int driver = 0, mode = 0;
    InitGraph(driver, mode, "");
    b->shown.clear();
    std::vector<double> times;
    for (int page = 0; page < 6; ++page) {
      SetVisualPage(page % 2);
      times.push_back(b->shown.back().at);
      EXPECT_TRUE(b->shown.back().atRefresh);
      b->clock += 0.3;  // drawing the next page takes a little time
    }
    // One refresh (1000 / 60 ms) from one page to the next, counted from
    // when each was due; a display that shows at its refresh is woken half a
    // refresh early.
    const double early = atRefresh ? 1000.0 / 120 : 0;
    for (size_t i = 1; i < times.size(); ++i)
      EXPECT_NEAR(times[i], times[0] + 1000.0 / 60 * static_cast<double>(i) - early, 0.31) << i;
    CloseGraph();
  }
}

TEST(Present, AClosedDisplayStopsEveryWaitAndKeyRead) {
  WatchedBackend* b = Start();
  b->closed = true;
  EXPECT_TRUE(WaitMs(1000));
  EXPECT_EQ(b->clock, 0) << "no time waited";
  EXPECT_EQ(WaitKeyByte(), kKeyBreak);
  EXPECT_TRUE(BreakPending());
  // Long work looks now and then: within 100 ms, however often it calls.
  const double from = b->clock;
  while (!StopDuringWork() && b->clock - from < 1000) b->clock += 0.01;
  EXPECT_LT(b->clock - from, 100);
  int driver = 0, mode = 0;
  InitGraph(driver, mode, "");
  EXPECT_TRUE(PageShown());
}

TEST(Present, KeyReadsWaitForEventsAloneUnlessTheCursorBlinks) {
  WatchedBackend* b = Start();
  b->keyAfterWaits = 1;
  EXPECT_EQ(WaitKeyByte(), 'k');
  ASSERT_EQ(b->waits.size(), 1u);
  EXPECT_EQ(b->waits[0], kForever);

  b->clock = 10;
  gScreen.lineInput = true;
  b->waits.clear();
  b->keyAfterWaits = 1;
  EXPECT_EQ(WaitKeyByte(), 'k');
  ASSERT_EQ(b->waits.size(), 1u);
  EXPECT_EQ(b->waits[0], 133) << "woken for the cursor's blink";
}

TEST(Present, TheSeedIsTheTimeOfDayOnAWatchedDisplay) {
  Start();
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  EXPECT_NEAR(static_cast<double>(DisplaySeed()), static_cast<double>(now), 2000);
  InstallBackend(MakeHeadlessBackend(true, std::string()));
  StartPresent();
  EXPECT_EQ(DisplaySeed(), 0u);
}

}  // namespace
