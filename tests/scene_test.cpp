// The mechanism scene: positions, rounding, the ground anchor, the value strip.
#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <string>
#include <utility>

#include "platform_support.h"
#include "display/scene.h"
#include "pixels.h"
#include "platform/backends/backend.h"
#include "platform/cp866.h"
#include "platform/graph.h"
#include "platform/screen.h"
#include "scene_support.h"

namespace {


Real R(double v) { return Real::FromDouble(v); }

// The inputs of one frame; B, A, M and C apart so their marks do not meet.
struct Frame {
  Real Bx = R(2), By = R(0), Ax = R(0.5), Ay = R(0.5), Xm = R(1), Ym = R(0.5);
  Real Rw = R(0.4), OA = R(0.5);
  Real x0 = Real(320), y0 = Real(175);
  Real t = R(0.25), dt = R(0.25);
  Real Vb = R(1.5), Vm = R(2.25), Wb = R(-3), Wm = R(4), Cx = R(0.125), Cy = R(-0.125), Wmn = R(5), Wmt = R(6);
  void Draw() const {
    DrawMechanism(Bx, By, Ax, Ay, Xm, Ym, Rw, OA, x0, y0, t, dt, Vb, Vm, Wb, Wm, Cx, Cy, Wmn, Wmt);
  }
};

class Scene : public ::testing::Test {
 protected:
  void SetUp() override { OpenSurfaceForFrames(100, 100); }
  void TearDown() override { CloseGraph(); }

  // The frame drawn last: the page now shown.
  static int At(int x, int y) {
    if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return -1;
    return gScreen.visualPage[y * kScreenWidth + x];
  }
  static Pixels Of(int c, int x1, int y1, int x2, int y2) {
    Pixels out;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        if (At(x, y) == c) out.insert({x, y});
    return out;
  }
};

Pixels Text(const std::string& s, int x, int y, int n = 1) { return TextDots(s, x, y, n); }


TEST_F(Scene, DrawsOnTheHiddenPageAndShowsIt) {
  Frame().Draw();
  EXPECT_EQ(scene::activePage, 0);
  EXPECT_EQ(scene::visualPage, 1);
  EXPECT_EQ(ActivePageNumber(), 0);
  EXPECT_EQ(VisualPageNumber(), 1);
  EXPECT_EQ(gScreen.visualPage, PagePixels(1));
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) ASSERT_EQ(PagePixels(0)[i], 0);
  Frame().Draw();
  EXPECT_EQ(scene::activePage, 1);
  EXPECT_EQ(scene::visualPage, 0);
  EXPECT_EQ(VisualPageNumber(), 0);
}

TEST_F(Scene, WorldPointsRoundHalvesAwayFromZeroAfterTheCentre) {
  // M at (1, 0.5) -> (420, 125): its radius-3 mark (vertical radius 2).
  Frame f;
  f.Draw();
  EXPECT_EQ(BoxOf(Of(12, 400, 110, 427, 140)), (Box{417, 123, 423, 127}));
  EXPECT_EQ(Of(12, 428, 125, 435, 132), Text("m", 428, 125));
  // C at (0.125, -0.125) -> 320 + 12.5 and 175 + 12.5 -> (333, 188).
  EXPECT_EQ(BoxOf(Of(13, 320, 170, 340, 200)), (Box{330, 186, 336, 190}));
  EXPECT_EQ(Of(13, 341, 188, 348, 195), Text("c", 341, 188));
  // C at (-0.125, 0.125) -> 320 - 12.5 and 175 - 12.5 -> (308, 163).
  f.Cx = R(-0.125);
  f.Cy = R(0.125);
  f.Draw();
  EXPECT_EQ(BoxOf(Of(13, 290, 150, 315, 180)), (Box{305, 161, 311, 165}));
}

TEST_F(Scene, MarksLettersAndLinks) {
  Frame().Draw();
  // O (320, 175), A (370, 125), B (520, 175): letters, a to the left.
  EXPECT_EQ(Of(12, 328, 175, 335, 182), Text("o", 328, 175));
  Pixels a;  // the letter's columns clear of A's own mark (x >= 367)
  for (auto p : Text("a", 362, 125))
    if (p.first < 367) a.insert(p);
  EXPECT_EQ(Of(12, 362, 125, 366, 132), a);
  EXPECT_EQ(Of(12, 528, 175, 535, 182), Text("b", 528, 175));
  // The crank and the rod in green, from O to A and A to B.
  EXPECT_EQ(At(345, 150), 2);
  EXPECT_EQ(At(445, 150), 2);
  // The wheel: yellow, radius 40 across, 29 down.
  EXPECT_EQ(At(480, 175), 14);
  EXPECT_EQ(At(560, 175), 14);
  EXPECT_EQ(At(520, 146), 14);
  EXPECT_EQ(At(520, 204), 14);
}

TEST_F(Scene, AxesAndTitle) {
  Frame().Draw();
  EXPECT_EQ(At(49, 175), 0);
  EXPECT_EQ(At(50, 175), 1);
  EXPECT_EQ(At(589, 175), 1);
  EXPECT_EQ(At(590, 175), 0);
  EXPECT_EQ(At(320, 29), 0);
  EXPECT_EQ(At(320, 30), 1);
  EXPECT_EQ(At(320, 299), 1);
  EXPECT_EQ(At(320, 300), 0);
  EXPECT_EQ(Of(3, 0, 0, 639, 349), [] {
    Pixels p = Text("x", 585, 178);
    p.merge(Text("y", 310, 30));
    return p;
  }());
  EXPECT_EQ(Of(10, 0, 0, 639, 349), Text(Cp866("Кривошипно-шатунный механизм"), 100, 5, 2));
}

TEST_F(Scene, ValueStripCutsValuesToSevenCharacters) {
  Frame f;
  f.Vb = R(12345.678);
  f.Wb = R(-1234.5);
  f.Vm = R(1234567.891);
  f.Wm = R(0.5);
  f.Wmt = R(2.346);
  f.Wmn = R(99999.999);
  f.Draw();
  Pixels want;
  for (auto [text, x] : {std::pair{"Vb= ", 10}, {"12345.6", 34}, {" Wb=", 82}, {"-1234.5", 114}, {" Vm=", 162},
                         {"1234567", 194}, {" Wm=", 242}, {"0.50", 274}, {" Wmt=", 322}, {"2.35", 362},
                         {"  Wmn=", 402}, {"100000.", 450}})
    want.merge(Text(text, x, 340));
  EXPECT_EQ(Of(2, 0, 340, 639, 349), want);
}

TEST_F(Scene, GroundLiesUnderTheWheelOfTheAnchorFrame) {
  struct Case {
    double R;
    int g;       // [r * xasp / yasp], rounded
    int bottom;  // the wheel's lowest row: the vertical radius truncated
  };
  // r = 40: 29.17; r = 60: 43.75; r = 0: nothing.
  for (const Case& c : {Case{0.4, 29, 204}, Case{0.6, 44, 218}, Case{0, 0, 175}}) {
    SetUp();
    Frame f;
    f.Rw = R(c.R);
    f.t = f.dt + f.dt;  // the third step of a run: t = 2 dt
    f.Draw();
    EXPECT_EQ(scene::groundX, 520);
    EXPECT_EQ(scene::groundY, 175);
    const int top = 175 + c.g;
    EXPECT_EQ(At(520, c.bottom), 14) << c.R;
    // The line: a = 50, from 520 - 50 - 52 to 520 + 50 + 52.
    EXPECT_EQ(At(417, top), c.R == 0 ? 1 : 0) << c.R;  // the x axis runs at y0
    EXPECT_EQ(At(418, top), 7) << c.R;
    EXPECT_EQ(At(622, top), 7) << c.R;
    EXPECT_EQ(At(623, top), 0) << c.R;
    // Below it five hatched rows from 520 - 50 - 50 to 520 + 50 + 50 (B's own
    // mark and letter and the x axis's letter left out: with R = 0 they reach
    // into the strip).
    for (int y = top + 1; y <= top + 6; ++y)
      for (int x = 410; x <= 630; ++x) {
        if (c.R == 0 && x >= 585 && x < 593) continue;
        if (x >= 510 && x < 540) continue;
        const bool hatch = y <= top + 5 && x >= 420 && x <= 620 && (x + y) % 8 == 0;
        ASSERT_EQ(At(x, y), hatch ? 7 : 0) << c.R << " at " << x << "," << y;
      }
  }
}

TEST_F(Scene, GroundStaysUntilTheNextAnchorFrame) {
  Frame f;
  f.t = f.dt;  // before the anchor frame: the ground of (100, 100)
  f.Draw();
  EXPECT_EQ(At(0, 129), 7);
  EXPECT_EQ(At(202, 129), 7);
  EXPECT_EQ(At(203, 129), 0);

  // dt = 0.1 is not exact; dt + dt still equals 2 dt.
  f.dt = Real(1) / Real(10);
  f.t = f.dt + f.dt;
  f.Draw();
  f.t = f.t + f.dt;
  f.Bx = R(1.5);
  f.Draw();
  EXPECT_EQ(scene::groundX, 520);
  EXPECT_EQ(scene::groundY, 175);
  EXPECT_EQ(At(622, 204), 7);
  EXPECT_EQ(At(202, 129), 0);
}

TEST_F(Scene, PixelNumbersKeepTheirLowSixteenBits) {
  Frame f;
  f.Bx = R(657.16);  // 320 + 65716 = 66036 = 65536 + 500
  f.Draw();
  EXPECT_EQ(At(460, 175), 14);  // the wheel about (500, 175)
  EXPECT_EQ(At(540, 175), 14);
  EXPECT_EQ(Of(12, 508, 175, 515, 182), Text("b", 508, 175));
}

TEST_F(Scene, APixelBeyondThirtyTwoBitsIsFault207) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        SetUp();
        dup2(2, 1);
        Frame f;
        f.Xm = R(3e7);  // 100 * 3e7 >= 2^31
        f.Draw();
      },
      ::testing::ExitedWithCode(207), "Runtime error 207 at [0-9A-F]{4}:[0-9A-F]{4}\\.");
}

}  // namespace
