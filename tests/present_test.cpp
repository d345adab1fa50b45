// The present core over a watched display whose clock moves only by its
// waits: what is shown when, the pace of new pages, the cursor's blink, and
// how a closed display and a stop reach the caller.
#include "platform/present.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/backends/backend.h"
#include "platform/console.h"
#include "platform/graph.h"
#include "platform/picture.h"
#include "platform/screen.h"
#include "platform/shown_picture.h"
#include "platform/text_out.h"
#include "platform_support.h"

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

// Every pixel where `now` differs from `before` lies in one of the areas.
::testing::AssertionResult AreasCoverTheChanges(const uint8_t* before, const uint8_t* now, const PictureArea* areas,
                                                int n) {
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      const size_t i = static_cast<size_t>(y) * kScreenWidth + x;
      if (before[i] == now[i]) continue;
      bool inside = false;
      for (int k = 0; k < n && !inside; ++k)
        inside = x >= areas[k].x && x < areas[k].x + areas[k].w && y >= areas[k].y && y < areas[k].y + areas[k].h;
      if (!inside) return ::testing::AssertionFailure() << "a change at " << x << "," << y << " outside the areas";
    }
  return ::testing::AssertionSuccess();
}

int Pixels(const PictureArea* areas, int n) {
  int sum = 0;
  for (int k = 0; k < n; ++k) sum += areas[k].w * areas[k].h;
  return sum;
}

// Pages drawn as the animation draws them (cleared, a few shapes and texts,
// shown in turn) and pages drawn over while on screen: the areas that tell
// each apart from the picture shown before cover every change, and are a
// small part of the picture.
TEST(ShownPicture, AreasOfAGraphicsPageCoverEveryChangeAndLittleElse) {
  StartHeadlessForTest("");
  int driver = 0, mode = 0;
  InitGraph(driver, mode, "");
  ForgetShownPicture();
  std::mt19937 random(3);
  auto at = [&](int limit) { return static_cast<int>(random() % static_cast<unsigned>(limit)); };
  PictureArea areas[kMostChangedAreas];
  std::vector<uint8_t> shown(PagePixels(0), PagePixels(0) + kScreenWidth * kScreenHeight);
  ASSERT_EQ(ShowPage(PagePixels(0), areas), 1) << "the first picture: whole";
  EXPECT_EQ(Pixels(areas, 1), kScreenWidth * kScreenHeight);
  for (int frame = 1; frame <= 40; ++frame) {
    const int page = frame % 2;
    SetActivePage(page);
    SetFillStyle(1, 0);
    Bar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
    Line(0, 175, 639, 175);  // the same in every frame
    SetColor(1 + frame % 15);
    const int x = 100 + 5 * frame, y = 100 + 2 * frame;
    Line(x, y, x + 60, y + at(40));
    Circle(x + 30, y - 20, 10 + at(20));
    OutTextXY(10 + at(8), 340, "Vb=0.12 Vm=3.45");
    SetFillStyle(1, 2);
    Bar(x - 20, y + 30, x - 10 + at(10), y + 40);
    const uint8_t* now = PagePixels(page);
    const int n = ShowPage(now, areas);
    ASSERT_TRUE(AreasCoverTheChanges(shown.data(), now, areas, n)) << "frame " << frame;
    EXPECT_LT(Pixels(areas, n), kScreenWidth * kScreenHeight / 8) << "frame " << frame;
    shown.assign(now, now + kScreenWidth * kScreenHeight);
    if (frame % 10 == 0) {  // drawn over on screen, as the print question is
      SetActivePage(page);
      SetColor(14);
      OutTextXY(20, 40 + frame, "Будете печатать");
      ShownPageDrawnOn(now);
      const int m = ShowPage(now, areas);
      ASSERT_TRUE(AreasCoverTheChanges(shown.data(), now, areas, m)) << "drawn over, frame " << frame;
      shown.assign(now, now + kScreenWidth * kScreenHeight);
    }
  }
  EXPECT_EQ(ShowPage(PagePixels(0), areas), 0) << "the page on screen again, unchanged";
  CloseGraph();
}

// The text screen: painted and told apart where its cells (or the cursor)
// changed, in a band of cells for rows next to each other; the picture is
// the whole screen's as painted anew.
TEST(ShownPicture, TheTextScreenIsPaintedWhereItsCellsChanged) {
  ScreenState screen;
  std::vector<uint8_t> picture(static_cast<size_t>(kScreenWidth) * kScreenHeight, 99);
  std::vector<uint8_t> whole = picture;
  PictureArea areas[kMostChangedAreas];
  ForgetShownPicture();
  ASSERT_EQ(ShowTextScreen(screen, false, picture.data(), areas), 1);
  EXPECT_EQ(Pixels(areas, 1), kScreenWidth * kScreenHeight);
  struct Step {
    int row, col;        // a cell typed, or -1
    int cursorRow, cursorCol;
    bool cursor;
    std::vector<PictureArea> areas;
  };
  const Step steps[] = {
      {3, 5, 0, 0, false, {{40, 42, 8, 14}}},
      {-1, 0, 3, 6, true, {{48, 42, 8, 14}}},  // the cursor shows at its cell
      {-1, 0, 3, 6, false, {{48, 42, 8, 14}}},  // and blinks off
      {-1, 0, 3, 6, false, {}},                 // nothing changed
  };
  for (const Step& step : steps) {
    if (step.row >= 0) screen.cells[step.row][step.col] = {'A', 14};
    screen.cursorRow = step.cursorRow;
    screen.cursorCol = step.cursorCol;
    const int n = ShowTextScreen(screen, step.cursor, picture.data(), areas);
    EXPECT_EQ(std::vector<PictureArea>(areas, areas + n).size(), step.areas.size());
    for (int k = 0; k < n && k < static_cast<int>(step.areas.size()); ++k) {
      EXPECT_EQ(areas[k].x, step.areas[k].x);
      EXPECT_EQ(areas[k].y, step.areas[k].y);
      EXPECT_EQ(areas[k].w, step.areas[k].w);
      EXPECT_EQ(areas[k].h, step.areas[k].h);
    }
    PaintTextScreen(screen, step.cursor, whole.data());
    ASSERT_EQ(picture, whole);
  }
  // Rows 10 to 12 changed: one band; row 20 apart.
  for (int row : {10, 11, 12, 20}) screen.cells[row][row] = {'B', 9};
  const int n = ShowTextScreen(screen, false, picture.data(), areas);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(areas[0].y, 10 * kCellHeight);
  EXPECT_EQ(areas[0].h, 3 * kCellHeight);
  EXPECT_EQ(areas[0].x, 10 * kCellWidth);
  EXPECT_EQ(areas[0].w, 3 * kCellWidth);
  EXPECT_EQ(areas[1].y, 20 * kCellHeight);
  PaintTextScreen(screen, false, whole.data());
  EXPECT_EQ(picture, whole);
}

}  // namespace
