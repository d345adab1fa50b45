// Pixel rules of the graphics surface.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform_support.h"
#include "platform/backends/backend.h"
#include "platform/graph.h"
#include "platform/raster.h"
#include "platform/screen.h"
#include "pixels.h"

namespace {

class Graph : public ::testing::Test {
 protected:
  void SetUp() override {
    StartHeadlessForTest("");
    int driver = 0, mode = 0;
    InitGraph(driver, mode, "");
    ASSERT_EQ(GraphResult(), grOk);
  }
  void TearDown() override { CloseGraph(); }

  // Every pixel of the active page with colour c.
  static Pixels Of(int c) {
    Pixels out;
    for (int y = 0; y <= GetMaxY(); ++y)
      for (int x = 0; x <= GetMaxX(); ++x)
        if (GetPixel(x, y) == c) out.insert({x, y});
    return out;
  }
  static int NonBlack() {
    int n = 0;
    for (int c = 1; c < 16; ++c) n += static_cast<int>(Of(c).size());
    return n;
  }
};

TEST_F(Graph, OpensWithBothPagesBlankAndPageZeroShown) {
  PutPixel(3, 3, 5);
  SetActivePage(1);
  PutPixel(4, 4, 6);
  int driver = 0, mode = 0;
  InitGraph(driver, mode, "");
  EXPECT_EQ(driver, kGraphDriver);
  EXPECT_EQ(ActivePageNumber(), 0);
  EXPECT_EQ(VisualPageNumber(), 0);
  for (int p = 0; p < 2; ++p)
    for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) ASSERT_EQ(PagePixels(p)[i], 0) << "page " << p;
  EXPECT_TRUE(gScreen.graphics);
  EXPECT_EQ(gScreen.visualPage, PagePixels(0));
  EXPECT_EQ(GetMaxX(), 639);
  EXPECT_EQ(GetMaxY(), 349);
  // Defaults: colour 15, solid fill in 15.
  Line(0, 0, 0, 0);
  Bar(2, 0, 2, 0);
  EXPECT_EQ(GetPixel(0, 0), 15);
  EXPECT_EQ(GetPixel(2, 0), 15);
}

TEST_F(Graph, FailsWithoutAGraphicsDisplay) {
  CloseGraph();
  InstallBackend(MakeHeadlessBackend(/*graphics=*/false));
  int driver = 0, mode = 0;
  InitGraph(driver, mode, "");
  EXPECT_FALSE(GraphOpen());
  EXPECT_FALSE(gScreen.graphics);
  EXPECT_EQ(GraphResult(), grNotDetected);
  EXPECT_EQ(GraphResult(), grOk);  // reading it clears it
}

TEST_F(Graph, CloseReturnsToABlankTextScreen) {
  gScreen.cells[3][4] = {'X', 12};
  CloseGraph();
  EXPECT_FALSE(GraphOpen());
  EXPECT_FALSE(gScreen.graphics);
  EXPECT_EQ(gScreen.cells[3][4].ch, ' ');
  EXPECT_EQ(gScreen.cursorRow, 0);
}

TEST_F(Graph, DrawingGoesToTheActivePageAndOnlyTheVisualPageIsShown) {
  SetActivePage(1);
  PutPixel(10, 10, 4);
  EXPECT_EQ(PagePixels(1)[10 * kScreenWidth + 10], 4);
  EXPECT_EQ(PagePixels(0)[10 * kScreenWidth + 10], 0);
  EXPECT_EQ(gScreen.visualPage, PagePixels(0));
  SetVisualPage(1);
  EXPECT_EQ(gScreen.visualPage, PagePixels(1));
  EXPECT_EQ(VisualPageNumber(), 1);
}

// Lines: both ends, the nearest pixel across the long axis with ties to the
// larger coordinate, the same pixels either way round.
TEST_F(Graph, LinePixels) {
  struct Case {
    int x1, y1, x2, y2;
    Pixels want;
  };
  const std::vector<Case> cases = {
      {5, 7, 5, 7, {{5, 7}}},
      {2, 3, 6, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}},
      {4, 1, 4, 4, {{4, 1}, {4, 2}, {4, 3}, {4, 4}}},
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {3, 0, 0, 3, {{3, 0}, {2, 1}, {1, 2}, {0, 3}}},
      // y = x / 2: at x = 1 and 3 the exact line runs halfway between rows.
      {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {0, 2, 4, 0, {{0, 2}, {1, 2}, {2, 1}, {3, 1}, {4, 0}}},
      // Steep: x = y / 3 rounded (ties cannot happen with thirds).
      {0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
  };
  for (const Case& c : cases) {
    for (bool reversed : {false, true}) {
      SetUp();
      SetColor(9);
      if (reversed)
        Line(c.x2, c.y2, c.x1, c.y1);
      else
        Line(c.x1, c.y1, c.x2, c.y2);
      EXPECT_EQ(Of(9), c.want) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2 << (reversed ? " reversed" : "");
      EXPECT_EQ(NonBlack(), static_cast<int>(c.want.size()));
    }
  }
}

TEST_F(Graph, LinesClipAtTheScreenEdge) {
  SetColor(2);
  Line(-100, 5, 900, 5);
  Pixels row;
  for (int x = 0; x < 640; ++x) row.insert({x, 5});
  EXPECT_EQ(Of(2), row);

  SetUp();
  SetColor(2);
  Line(-5, -5, 3, 3);  // the diagonal; its on-screen part starts at the corner
  EXPECT_EQ(Of(2), (Pixels{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));

  SetUp();
  SetColor(2);
  Line(630, 340, 660, 370);
  EXPECT_EQ(Of(2).size(), 10u);
  EXPECT_EQ(GetPixel(639, 349), 2);

  SetUp();
  Line(-20, -1, 800, -1);
  Line(-30000, 30000, 30000, 30000);
  EXPECT_EQ(NonBlack(), 0);
}

// Random lines, short and long, from ends on the screen to ends far off it
// (beyond 16 bits too), in every direction: on the screen exactly the pixels
// of the rule, worked out pixel by pixel in 128 bits: along the long axis
// every position from one end to the other, across it the nearest, ties to
// the larger coordinate.
TEST(RasterLines, FollowTheNearestPixelRuleAtAnyLength) {
  __extension__ typedef __int128 Wide;
  static uint8_t page[kScreenWidth * kScreenHeight];
  std::mt19937 rng(11);
  auto end = [&](int limit, int reach) { return static_cast<int>(rng() % unsigned(limit + 2 * reach)) - reach; };
  for (int i = 0; i < 3000; ++i) {
    const int reach = i % 3 == 0 ? 40 : i % 3 == 1 ? 40000 : 1 << 27;
    const int x1 = end(kScreenWidth, 40), y1 = end(kScreenHeight, 40);
    const int x2 = end(kScreenWidth, reach), y2 = end(kScreenHeight, reach);
    std::memset(page, 0, sizeof page);
    RasterLine(page, x1, y1, x2, y2, 7);
    Pixels got, want;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x)
        if (page[y * kScreenWidth + x] != 0) got.insert({x, y});
    const bool xMajor = std::abs(x2 - x1) >= std::abs(y2 - y1);
    const Wide u1 = xMajor ? x1 : y1, v1 = xMajor ? y1 : x1, u2 = xMajor ? x2 : y2, v2 = xMajor ? y2 : x2;
    const Wide n = u2 > u1 ? u2 - u1 : u1 - u2, du = u2 > u1 ? 1 : -1;
    const Wide from = xMajor ? kScreenWidth : kScreenHeight;
    for (Wide u = std::max<Wide>(0, std::min(u1, u2)); u <= std::min<Wide>(from - 1, std::max(u1, u2)); ++u) {
      const Wide k = (u - u1) * du;  // steps from the first end
      Wide v = v1;
      if (n != 0) {  // v1 + (v2 - v1) k / n, rounded half up: floor((2 k dv + n) / 2n)
        const Wide num = 2 * k * (v2 - v1) + n, den = 2 * n;
        v += num >= 0 ? num / den : -((-num + den - 1) / den);
      }
      const Wide x = xMajor ? u : v, y = xMajor ? v : u;
      if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight) want.insert({int(x), int(y)});
    }
    ASSERT_EQ(got, want) << x1 << "," << y1 << " - " << x2 << "," << y2;
  }
}

TEST_F(Graph, RectangleIsItsFourEdgesCornersIncluded) {
  SetColor(14);
  Rectangle(10, 20, 13, 22);
  EXPECT_EQ(Of(14), (Pixels{{10, 20}, {11, 20}, {12, 20}, {13, 20}, {10, 21}, {13, 21},
                            {10, 22}, {11, 22}, {12, 22}, {13, 22}}));
}

TEST_F(Graph, BarFillsCornersIncludedWithNoOutline) {
  SetColor(15);
  SetFillStyle(kSolidFill, 4);
  Bar(20, 30, 23, 32);
  Pixels want;
  for (int y = 30; y <= 32; ++y)
    for (int x = 20; x <= 23; ++x) want.insert({x, y});
  EXPECT_EQ(Of(4), want);
  EXPECT_EQ(NonBlack(), 12);  // nothing in the drawing colour

  SetUp();
  SetFillStyle(kSolidFill, 4);
  Bar(23, 32, 20, 30);  // corners the other way round
  EXPECT_EQ(Of(4), want);

  SetUp();
  SetFillStyle(kSolidFill, 4);
  Bar(630, 345, 700, 400);
  EXPECT_EQ(Of(4).size(), 10u * 5u);
}

TEST_F(Graph, PatternThreeIsThinLinesRisingRightFixedToTheScreen) {
  SetFillStyle(kSolidFill, 4);
  Bar(0, 0, 639, 349);
  SetFillStyle(kLtSlashFill, 7);
  Bar(100, 100, 131, 115);
  Bar(203, 57, 240, 80);  // a second bar at another offset
  for (auto [x1, y1, x2, y2] : {std::array{100, 100, 131, 115}, std::array{203, 57, 240, 80}}) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) {
        const int want = (x + y) % 8 == 0 ? 7 : 0;  // the screen's own grid, not the bar's
        ASSERT_EQ(GetPixel(x, y), want) << x << "," << y;
      }
  }
  // Every set pixel continues up and to the right inside the bar.
  EXPECT_EQ(GetPixel(104, 104), 7);
  EXPECT_EQ(GetPixel(105, 103), 7);
  EXPECT_EQ(GetPixel(106, 102), 7);
  EXPECT_EQ(GetPixel(99, 100), 4);  // outside untouched
  // Bars of every width up to 20, and one cut at the screen's edge: the
  // grid inside, the pixels beside them untouched.
  for (int w = 1; w <= 21; ++w) {
    const int x1 = w <= 20 ? 20 + 30 * (w - 1) : 625, x2 = w <= 20 ? x1 + w - 1 : 700, y = 200 + w % 8;
    Bar(x1, y, x2, y);
    for (int x = x1 - 1; x <= std::min(x2 + 1, 639); ++x) {
      const int want = x < x1 || x > x2 ? 4 : (x + y) % 8 == 0 ? 7 : 0;
      ASSERT_EQ(GetPixel(x, y), want) << "width " << w << ": " << x << "," << y;
    }
  }
}


TEST_F(Graph, AspectRatioMakesCirclesRoundOnAFourByThreeDisplay) {
  uint16_t xasp = 0, yasp = 0;
  GetAspectRatio(xasp, yasp);
  // A pixel of 640x350 on a 4:3 display is (4/640) wide and (3/350) high.
  EXPECT_EQ(uint64_t{xasp} * 640 * 3, uint64_t{yasp} * 4 * 350);
}

TEST_F(Graph, CircleRadiiFollowTheAspectRatio) {
  uint16_t xasp, yasp;
  GetAspectRatio(xasp, yasp);
  for (int r : {3, 40, 50, 60, 100}) {
    SetUp();
    SetColor(14);
    Circle(300, 170, r);
    const int ry = r * xasp / yasp;  // truncated
    EXPECT_EQ(BoxOf(Of(14)), (Box{300 - r, 170 - ry, 300 + r, 170 + ry})) << "r " << r;
    for (auto [x, y] : {std::pair{300 - r, 170}, {300 + r, 170}, {300, 170 - ry}, {300, 170 + ry}})
      EXPECT_EQ(GetPixel(x, y), 14) << "r " << r << " at " << x << "," << y;
    EXPECT_EQ(GetPixel(300, 170), 0);
  }
  // r = 50: 50 * 35 / 48 = 36.46, r = 60: 43.75; both cut down.
  SetUp();
  Circle(300, 170, 60);
  EXPECT_EQ(BoxOf(Of(15)).y2, 170 + 43);
}

TEST_F(Graph, SmallCircleOutline) {
  // Radius 3 (vertical 2): the area (dx/3.5)^2 + (dy/2.5)^2 <= 1 holds, by
  // rows dy = 0, 1, 2: |dx| <= 3, 3, 2; its outline by hand.
  SetColor(12);
  Circle(50, 60, 3);
  Pixels want;
  for (int dx = -2; dx <= 2; ++dx) want.insert({50 + dx, 58}), want.insert({50 + dx, 62});
  for (int dy = -1; dy <= 1; ++dy) want.insert({47, 60 + dy}), want.insert({53, 60 + dy});
  EXPECT_EQ(Of(12), want);
}

TEST_F(Graph, EllipseOutlineIsSymmetricAndReachesItsRadii) {
  SetColor(11);
  Ellipse(320, 175, 0, 360, 209, 77);
  const Pixels p = Of(11);
  EXPECT_EQ(BoxOf(p), (Box{111, 98, 529, 252}));
  for (auto [x, y] : p) {
    EXPECT_TRUE(p.count({640 - x, y}) && p.count({x, 350 - y})) << x << "," << y;
  }
  // A closed outline: every column and every row in the box is crossed.
  std::set<int> cols, rows;
  for (auto [x, y] : p) cols.insert(x), rows.insert(y);
  EXPECT_EQ(cols.size(), 529u - 111u + 1u);
  EXPECT_EQ(rows.size(), 252u - 98u + 1u);
  // Degenerate radii: a flat ellipse is a line, a zero one a pixel.
  SetUp();
  SetColor(11);
  Ellipse(100, 100, 0, 360, 5, 0);
  Ellipse(200, 200, 0, 360, 0, 0);
  EXPECT_EQ(Of(11).size(), 11u + 1u);
  EXPECT_EQ(BoxOf(Of(11)), (Box{95, 100, 200, 200}));
}

// The area and outline of each ellipse straight from the rule, in integers:
// (dx, dy) lies in the area when 4 dx^2 (2ry+1)^2 + 4 dy^2 (2rx+1)^2 <=
// (2rx+1)^2 (2ry+1)^2. Radii come back after others, and tall ellipses run
// past the screen, partly off it.
TEST_F(Graph, EllipseOutlinesAndAreasFollowTheRuleForManyRadii) {
  struct Case {
    int cx, cy, rx, ry;
  };
  const std::vector<Case> cases = {
      {320, 175, 3, 2},   {100, 100, 20, 14}, {320, 175, 209, 77}, {50, 60, 3, 2},    {5, 5, 40, 30},
      {630, 340, 17, 9},  {320, 175, 1, 40},  {320, 175, 60, 1},   {100, 100, 20, 14}, {320, 175, 300, 400},
      {-50, 175, 120, 500}, {320, 175, 0, 0}, {200, 100, 5, 0},    {200, 100, 0, 5},  {320, 175, 3, 2},
  };
  for (const Case& k : cases) {
    const long long a = (2LL * k.rx + 1) * (2LL * k.rx + 1), b = (2LL * k.ry + 1) * (2LL * k.ry + 1);
    auto in = [&](long long dx, long long dy) { return 4 * dx * dx * b + 4 * dy * dy * a <= a * b; };
    Pixels area, outline;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) {
        const long long dx = std::abs(x - k.cx), dy = std::abs(y - k.cy);
        if (!in(dx, dy)) continue;
        (in(dx + 1, dy) && in(dx, dy + 1) ? area : outline).insert({x, y});
      }
    SetUp();
    SetColor(11);
    SetFillStyle(kSolidFill, 6);
    FillEllipse(k.cx, k.cy, k.rx, k.ry);
    EXPECT_EQ(Of(11), outline) << k.cx << "," << k.cy << " radii " << k.rx << "," << k.ry;
    EXPECT_EQ(Of(6), area) << k.cx << "," << k.cy << " radii " << k.rx << "," << k.ry;
  }
}

TEST_F(Graph, FillEllipseDrawsTheOutlineOverTheFill) {
  SetColor(15);
  Ellipse(100, 100, 0, 360, 30, 20);
  const Pixels outline = Of(15);
  SetUp();
  SetColor(15);
  SetFillStyle(kSolidFill, 1);
  FillEllipse(100, 100, 30, 20);
  EXPECT_EQ(Of(15), outline);
  const Pixels fill = Of(1);
  EXPECT_TRUE(fill.count({100, 100}));
  EXPECT_TRUE(fill.count({71, 100}));  // just inside the outline's left end
  EXPECT_EQ(BoxOf(fill), (Box{71, 81, 129, 119}));
  EXPECT_EQ(NonBlack(), static_cast<int>(outline.size() + fill.size()));
}

TEST_F(Graph, FloodFillStopsAtTheBorderColourAndLeavesItsPixels) {
  SetColor(15);
  Rectangle(10, 10, 40, 30);
  PutPixel(20, 20, 15);  // white inside: stays white
  PutPixel(25, 20, 4);   // red inside: filled over
  PutPixel(5, 5, 4);     // outside
  SetFillStyle(kSolidFill, 1);
  FloodFill(15, 15, 15);
  EXPECT_EQ(GetPixel(20, 20), 15);
  EXPECT_EQ(GetPixel(25, 20), 1);
  EXPECT_EQ(GetPixel(11, 11), 1);
  EXPECT_EQ(GetPixel(39, 29), 1);
  EXPECT_EQ(GetPixel(5, 5), 4);
  EXPECT_EQ(GetPixel(9, 9), 0);
  EXPECT_EQ(Of(1).size(), 29u * 19u - 1u);
  EXPECT_EQ(Of(15).size(), 31u * 2 + 19u * 2 + 1u);
}

TEST_F(Graph, FloodFillIsFourConnected) {
  // A diagonal of white pixels parts the plane for 4-neighbours.
  SetColor(15);
  Rectangle(0, 0, 50, 50);
  Line(1, 1, 49, 49);
  SetFillStyle(kSolidFill, 2);
  FloodFill(10, 30, 15);  // below the diagonal
  EXPECT_EQ(GetPixel(30, 10), 0);
  EXPECT_EQ(GetPixel(2, 49), 2);
  EXPECT_EQ(GetPixel(48, 49), 2);
  EXPECT_EQ(Of(2).size(), 48u * 49u / 2u);
  // A seed on the border colour fills nothing.
  FloodFill(20, 20, 15);
  EXPECT_EQ(GetPixel(30, 10), 0);
}

TEST_F(Graph, PutPixelClipsAndKeepsFourBits) {
  PutPixel(-1, 0, 5);
  PutPixel(640, 0, 5);
  PutPixel(0, 350, 5);
  PutPixel(0, -1, 5);
  EXPECT_EQ(NonBlack(), 0);
  PutPixel(639, 349, 5);
  EXPECT_EQ(GetPixel(639, 349), 5);
}

// The pixels a glyph sets at size n with its top-left cell corner at (x, y).
Pixels Glyph(uint8_t ch, int x, int y, int n) { return TextDots(std::string(1, static_cast<char>(ch)), x, y, n); }

TEST_F(Graph, FontHoldsCodePage866Glyphs) {
  // Cyrillic capitals that look like Latin ones share their glyphs.
  for (auto [cyr, lat] : {std::pair{0x80, 'A'}, {0x8C, 'M'}, {0x8E, 'O'}, {0x90, 'P'}, {0x91, 'C'}, {0x92, 'T'}}) {
    EXPECT_EQ(Glyph(static_cast<uint8_t>(cyr), 0, 0, 1), Glyph(static_cast<uint8_t>(lat), 0, 0, 1)) << cyr;
  }
  EXPECT_TRUE(Glyph(' ', 0, 0, 1).empty());
  EXPECT_FALSE(Glyph(0x9F, 0, 0, 1).empty());  // Я
  EXPECT_NE(Glyph(0x9F, 0, 0, 1), Glyph('R', 0, 0, 1));
  // The full block fills its cell.
  EXPECT_EQ(Glyph(0xDB, 0, 0, 1).size(), 64u);
}

TEST_F(Graph, TextLeftTopAndScaled) {
  SetColor(12);
  OutTextXY(10, 20, "AM");
  Pixels want = Glyph('A', 10, 20, 1);
  want.merge(Glyph('M', 18, 20, 1));
  EXPECT_EQ(Of(12), want);

  for (int n : {2, 4}) {
    SetUp();
    SetColor(12);
    SetTextStyle(0, 0, n);
    OutTextXY(10, 20, "AM");
    Pixels scaled = Glyph('A', 10, 20, n);
    scaled.merge(Glyph('M', 10 + 8 * n, 20, n));
    EXPECT_EQ(Of(12), scaled) << "size " << n;
  }
}

TEST_F(Graph, TextCentredBothWays) {
  SetColor(9);
  SetTextStyle(0, 0, 4);
  SetTextJustify(kCenterText, kCenterText);
  // 10 cells of 32: 320 wide, 32 high, centred on (319, 39).
  OutTextXY(319, 39, "\"TORVIKAN\"");
  Pixels want;
  const std::string s = "\"TORVIKAN\"";
  for (size_t i = 0; i < s.size(); ++i) want.merge(Glyph(static_cast<uint8_t>(s[i]), 159 + 32 * int(i), 23, 4));
  EXPECT_EQ(Of(9), want);

  SetUp();
  SetColor(9);
  SetTextJustify(kCenterText, kCenterText);
  OutTextXY(100, 100, "AB");  // 16 x 8: from (92, 96)
  Pixels ab = Glyph('A', 92, 96, 1);
  ab.merge(Glyph('B', 100, 96, 1));
  EXPECT_EQ(Of(9), ab);
}

TEST_F(Graph, TextClipsAtTheScreenEdge) {
  SetColor(10);
  SetTextStyle(0, 0, 2);
  OutTextXY(630, 340, "MM");
  Pixels want;
  for (auto p : Glyph('M', 630, 340, 2))
    if (p.first < 640 && p.second < 350) want.insert(p);
  EXPECT_FALSE(want.empty());
  EXPECT_EQ(Of(10), want);
  OutTextXY(-12, -8, "M");
  for (auto [x, y] : Of(10)) EXPECT_TRUE(want.count({x, y}) || (x < 4 && y < 8)) << x << "," << y;
}

// A tracked page keeps the boxes drawn on it and a Bar of 0 clears only
// those: drawn alike, it stays equal to a page that is not tracked, through
// every routine, colour 0 draws, clears of part of the page and more boxes
// than are kept, with wide texts kept as pixels and without.
TEST(RasterTracking, ATrackedPageDrawsAsAnUntrackedOne) {
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "texts kept" : "texts drawn");
    RasterKeepTexts(keep);
    constexpr int kSize = kScreenWidth * kScreenHeight;
    static uint8_t tracked[kSize], plain[kSize];
    std::memset(tracked, 0, kSize);
    std::memset(plain, 0, kSize);
    RasterTrackPage(tracked);
    std::mt19937 rng(7);
    auto coord = [&](int limit) { return static_cast<int>(rng() % unsigned(limit + 200)) - 100; };
    auto colour = [&] { return static_cast<uint8_t>(rng() % 3 == 0 ? 0 : rng() % 16); };
    auto fill = [&] { return FillStyle{static_cast<int>(rng() % 5), colour()}; };
    // Texts alike in their first characters and length, and more of them than
    // are kept as pixels.
    std::vector<std::string> texts = {"Wb=-1.25", "Wb=-1.25 Vm= 0.50", "Wb=-1.25 Vm= 0.51", "o"};
    for (int i = 0; i < 20; ++i) texts.push_back("Slider-crank no. " + std::to_string(i * 7));
    for (int step = 0; step < 4000; ++step) {
      const int x = coord(kScreenWidth), y = coord(kScreenHeight);
      // Mostly small shapes, so that the boxes are many; now and then a large one.
      const bool large = rng() % 8 == 0;
      const int x2 = large ? coord(kScreenWidth) : x + static_cast<int>(rng() % 41) - 20;
      const int y2 = large ? coord(kScreenHeight) : y + static_cast<int>(rng() % 41) - 20;
      const int rx = static_cast<int>(rng() % (large ? 300 : 20)), ry = static_cast<int>(rng() % (large ? 200 : 15));
      std::function<void(uint8_t*)> draw;
      std::string what;
      // Whole clears now and then, and after 150 steps without one.
      const bool clear = step % 150 == 149 || rng() % 200 == 0;
      const unsigned pick = rng() % 28;  // part of the page cleared 1 time in 28
      switch (clear ? 10 : pick < 27 ? pick % 9 : 9) {
        case 0: what = "pixel", draw = [&, c = colour()](uint8_t* p) { RasterPixel(p, x, y, c); }; break;
        case 1: what = "line", draw = [&, c = colour()](uint8_t* p) { RasterLine(p, x, y, x2, y2, c); }; break;
        case 2: what = "span", draw = [&, f = fill()](uint8_t* p) { RasterSpan(p, y, std::min(x, x2), std::max(x, x2), f); }; break;
        case 3: what = "bar", draw = [&, f = fill()](uint8_t* p) { RasterBar(p, x, y, x2, y2, f); }; break;
        case 4: what = "outline", draw = [&, c = colour()](uint8_t* p) { RasterEllipseOutline(p, x, y, rx, ry, c); }; break;
        case 5: what = "arc", draw = [&, c = colour()](uint8_t* p) { RasterEllipseOutline(p, x, y, rx, ry, c, 30, 200); }; break;
        case 6: what = "area", draw = [&, f = fill()](uint8_t* p) { RasterEllipseArea(p, x, y, rx, ry, f); }; break;
        case 7:
          what = "text", draw = [&, c = colour(), n = int(rng() % 3) + 1, t = rng() % texts.size()](uint8_t* p) {
            RasterText(p, x, y, texts[t], n, c);
          };
          break;
        case 8: what = "flood", draw = [&, f = fill(), b = colour()](uint8_t* p) { RasterFloodFill(p, x, y, b, f); }; break;
        case 9: what = "clear part", draw = [&](uint8_t* p) { RasterBar(p, x, y, x2, y2, {kEmptyFill, 9}); }; break;
        default: what = "clear", draw = [&, f = FillStyle{kSolidFill, 0}](uint8_t* p) { RasterBar(p, -5, -5, 700, 400, f); }; break;
      }
      draw(tracked);
      draw(plain);
      ASSERT_EQ(std::memcmp(tracked, plain, kSize), 0) << "step " << step << ": " << what;
    }
    // More boxes than are kept, in a corner: their bounding box stands for them.
    for (int round = 0; round < 3; ++round) {
      for (int i = 0; i < 150; ++i) {
        RasterPixel(tracked, 10 + (i * 13) % 100, 10 + (i * 7) % 100, 5);
        RasterPixel(plain, 10 + (i * 13) % 100, 10 + (i * 7) % 100, 5);
      }
      RasterBar(tracked, 0, 0, kScreenWidth - 1, kScreenHeight - 1, {kSolidFill, 0});
      RasterBar(plain, 0, 0, kScreenWidth - 1, kScreenHeight - 1, {kSolidFill, 0});
      ASSERT_EQ(std::memcmp(tracked, plain, kSize), 0) << "round " << round;
    }
  }
  RasterKeepTexts(false);
}

// A wide text drawn whole on blank cells of a tracked page is copied from the
// pixels kept of its last drawing: it still shows what a page that is not
// tracked shows, after texts alike in their first characters and length, in
// other colours and sizes, and more of them than are kept.
TEST(RasterTracking, ATextDrawnAgainShowsItsOwnDots) {
  constexpr int kSize = kScreenWidth * kScreenHeight;
  static uint8_t tracked[kSize], plain[kSize];
  std::memset(tracked, 0, kSize);
  RasterTrackPage(tracked);
  RasterKeepTexts(true);
  std::vector<std::string> texts = {"Wb=-1.25", "Wb=-1.25 Vm= 0.50", "Wb=-1.25 Vm= 0.51"};
  for (int i = 0; i < 20; ++i) texts.push_back("Slider-crank no. " + std::to_string(i * 7));
  for (int round = 0; round < 2; ++round)
    for (const std::string& text : texts)
      for (auto [n, c] : {std::pair{1, 10}, {2, 10}, {1, 12}}) {
        RasterBar(tracked, 0, 0, kScreenWidth - 1, kScreenHeight - 1, {kSolidFill, 0});
        std::memset(plain, 0, kSize);
        RasterText(tracked, 24, 40, text, n, static_cast<uint8_t>(c));
        RasterText(plain, 24, 40, text, n, static_cast<uint8_t>(c));
        ASSERT_EQ(std::memcmp(tracked, plain, kSize), 0) << text << " at size " << n << " in " << c << ", round " << round;
      }
  RasterKeepTexts(false);
}

// Every drawing operation needs an open surface; the queries never do.
TEST(GraphClosed, DrawingEndsTheProgramWithTheMessage) {
  const std::vector<std::pair<const char*, std::function<void()>>> ops = {
      {"SetActivePage", [] { SetActivePage(1); }},
      {"SetVisualPage", [] { SetVisualPage(1); }},
      {"PutPixel", [] { PutPixel(1, 1, 1); }},
      {"Line", [] { Line(0, 0, 1, 1); }},
      {"Rectangle", [] { Rectangle(0, 0, 1, 1); }},
      {"Bar", [] { Bar(0, 0, 1, 1); }},
      {"Circle", [] { Circle(5, 5, 3); }},
      {"Ellipse", [] { Ellipse(5, 5, 0, 360, 3, 2); }},
      {"FillEllipse", [] { FillEllipse(5, 5, 3, 2); }},
      {"FloodFill", [] { FloodFill(5, 5, 15); }},
      {"OutTextXY", [] { OutTextXY(5, 5, "x"); }},
  };
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const auto& [name, op] : ops) {
    EXPECT_EXIT(
        {
          StartHeadlessForTest("");
          dup2(2, 1);  // the message goes to the standard output
          op();
        },
        ::testing::ExitedWithCode(1), "BGI Error: Graphics not initialized \\(use InitGraph\\)\r\n")
        << name;
  }
}

TEST(GraphClosed, QueriesAndSettingsWorkWithNoSurface) {
  StartHeadlessForTest("");
  CloseGraph();
  EXPECT_FALSE(GraphOpen());
  EXPECT_EQ(GetMaxX(), 639);
  EXPECT_EQ(GetMaxY(), 349);
  uint16_t xasp = 0, yasp = 0;
  GetAspectRatio(xasp, yasp);
  EXPECT_GT(xasp, 0);
  PaletteType palette;
  GetPalette(palette);
  EXPECT_EQ(palette.size, 16);
  SetColor(3);
  SetFillStyle(kSolidFill, 3);
  SetTextStyle(0, 0, 2);
  SetTextJustify(kCenterText, kCenterText);
  SetLineStyle(0, 0, 1);
  SetBkColor(0);
  EXPECT_EQ(GetPixel(0, 0), 0);
}

}  // namespace
