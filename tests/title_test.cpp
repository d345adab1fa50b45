// The title screen: scattered pixels, frame, ring, ellipse and centred lines.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform_support.h"
#include "display/title.h"
#include "pixels.h"
#include "platform/backends/backend.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/graph.h"
#include "platform/screen.h"

namespace {


int At(int x, int y) { return PagePixels(0)[y * kScreenWidth + x]; }

// The title drawn with the keys given, on page 0.
void ShowTitle(const std::string& keys) {
  StartHeadlessForTest(keys);
  int driver = 0, mode = 0;
  InitGraph(driver, mode, "");
  ShowTitleScreen();
}

// The dots of a text at size n, centred both ways on (x, y).
Pixels Centred(const std::string& s, int x, int y, int n) {
  const int w = static_cast<int>(s.size()) * 8 * n, h = 8 * n;
  const int left = x - w / 2, top = y - h / 2;
  return TextDots(s, left, top, n);
}

bool AllOf(const Pixels& p, int colour) {
  for (auto [x, y] : p)
    if (At(x, y) != colour) return false;
  return true;
}

Pixels Shifted(const Pixels& p, int dx, int dy) {
  Pixels out;
  for (auto [x, y] : p) out.insert({x + dx, y + dy});
  return out;
}

// (dx / rx)^2 + (dy / ry)^2 about the centre (319, 174).
double E(int x, int y, double rx, double ry) {
  const double u = (x - 319) / rx, v = (y - 174) / ry;
  return u * u + v * v;
}

TEST(Title, LinesAreCentredOnTheScreenCentre) {
  ShowTitle("\r");
  struct Line {
    int y, size, colour;
    std::string text;
  };
  const std::vector<Line> lines = {
      {39, 4, 9, "\"TORVIKAN\""},
      {76, 4, 9, "ist am Besten"},
      {129, 2, 15, Cp866("\"МЕРАЛИС\"")},
      {151, 1, 15, Cp866("програма")},
      {161, 1, 15, Cp866("расчета кривошипно шатунного")},
      {171, 1, 15, Cp866("механизма")},
      {189, 1, 15, "Quorvel Gmbh"},
      {199, 1, 15, "Die Gruppe 5K7m"},
      {209, 1, 15, "\"TORVIKAN\""},
      {219, 1, 15, Cp866("\"ЗЕЛВИКА\"")},
      {229, 1, 15, "1993"},
  };
  for (const Line& l : lines) {
    const Pixels dots = Centred(l.text, 319, l.y, l.size);
    EXPECT_TRUE(AllOf(dots, l.colour)) << Cp866ToUtf8(l.text);
    // One pixel off in any direction would not match.
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
      EXPECT_FALSE(AllOf(Shifted(dots, dx, dy), l.colour)) << Cp866ToUtf8(l.text) << " " << dx << "," << dy;
  }
}

TEST(Title, RingAndEllipseRadii) {
  ShowTitle("\r");
  struct Outline {
    int rx, ry;
  };
  for (const Outline& o : {Outline{209, 77}, Outline{189, 74}, Outline{159, 67}}) {
    for (auto [x, y] : {std::pair{319 - o.rx, 174}, {319 + o.rx, 174}, {319, 174 - o.ry}, {319, 174 + o.ry}})
      EXPECT_EQ(At(x, y), 15) << o.rx << "x" << o.ry << " at " << x << "," << y;
  }
  // Just outside the outer outline and just inside the middle one.
  EXPECT_NE(At(319 - 210, 174), 1);
  EXPECT_EQ(At(319 - 158, 174), 1);
  EXPECT_EQ(At(319 + 158, 174), 1);
}

TEST(Title, FillsStopAtWhiteAndLeaveItWhite) {
  ShowTitle("\r");
  EXPECT_EQ(At(0, 0), 15);
  EXPECT_EQ(At(639, 349), 15);
  EXPECT_EQ(At(6, 5), 15);
  EXPECT_EQ(At(633, 344), 15);
  // The band between the two rectangles and the ring between the two outer
  // ellipses: blue, apart from scattered white pixels.
  int white = 0, cells = 0;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      const bool band = (x >= 1 && x <= 638 && y >= 1 && y <= 348) && !(x >= 6 && x <= 633 && y >= 5 && y <= 344);
      const bool ring = E(x, y, 209, 77) < 0.97 && E(x, y, 189, 74) > 1.03;
      const bool middle = E(x, y, 159, 67) < 0.97;
      if (!band && !ring && !middle) continue;
      ++cells;
      const int c = At(x, y);
      ASSERT_TRUE(c == 1 || c == 15) << x << "," << y << " is " << c;
      white += c == 15 && !middle;
    }
  EXPECT_GT(cells, 20000);
  EXPECT_GT(white, 0);  // scattered white pixels survived the fills
  // Between the ring and the middle ellipse the scattered pixels keep their colours.
  std::set<int> colours;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      if (E(x, y, 189, 74) < 0.97 && E(x, y, 159, 67) > 1.03) colours.insert(At(x, y));
  EXPECT_GT(colours.size(), 4u);
}

TEST(Title, ScatteredPixelsNeverReachTheLastRowOrColumn) {
  StartHeadlessForTest("");
  int driver = 0, mode = 0;
  InitGraph(driver, mode, "");
  SeedTitleRandom(12345);
  ScatterPixels(200000, GetMaxX(), GetMaxY(), 16);
  int lastCol = 0, lastRow = 0, col638 = 0, row348 = 0;
  std::set<int> colours;
  for (int y = 0; y < kScreenHeight; ++y) {
    lastCol += At(639, y) != 0;
    col638 += At(638, y) != 0;
  }
  for (int x = 0; x < kScreenWidth; ++x) {
    lastRow += At(x, 349) != 0;
    row348 += At(x, 348) != 0;
  }
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) colours.insert(PagePixels(0)[i]);
  EXPECT_EQ(lastCol, 0);
  EXPECT_EQ(lastRow, 0);
  EXPECT_GT(col638, 0);
  EXPECT_GT(row348, 0);
  EXPECT_EQ(colours.size(), 16u);
  CloseGraph();
}

TEST(Title, PausesTakeTwoPointEightSecondsAndAnEarlyEnterEndsIt) {
  ShowTitle("\r");
  EXPECT_EQ(Display().NowMs(), 2800u);
  EXPECT_TRUE(GraphOpen());  // the caller closes the surface
  CloseGraph();
}

std::vector<uint8_t> TitlePage(const char* keys, uint32_t delayFirst = 0) {
  StartHeadlessForTest(keys);
  Delay(delayFirst);
  int driver = 0, mode = 0;
  InitGraph(driver, mode, "");
  ShowTitleScreen();
  std::vector<uint8_t> page(PagePixels(0), PagePixels(0) + kScreenWidth * kScreenHeight);
  CloseGraph();
  return page;
}

std::vector<uint8_t> ScatteredPage(uint64_t seed) {
  StartHeadlessForTest("");
  int driver = 0, mode = 0;
  InitGraph(driver, mode, "");
  SeedTitleRandom(seed);
  ScatterPixels(2000, GetMaxX(), GetMaxY(), 16);
  std::vector<uint8_t> page(PagePixels(0), PagePixels(0) + kScreenWidth * kScreenHeight);
  CloseGraph();
  return page;
}

TEST(Title, TheSeedScattersThePixels) {
  // Headless: the same picture every time, at any time of the clock.
  const std::vector<uint8_t> first = TitlePage("\r");
  EXPECT_EQ(TitlePage("\r"), first);
  EXPECT_EQ(TitlePage("\r", 7), first);
  // Another seed, another picture; the same seed, the same one.
  EXPECT_NE(ScatteredPage(1234567), ScatteredPage(0));
  EXPECT_EQ(ScatteredPage(1234567), ScatteredPage(1234567));
}

}  // namespace
