// The motion overlay: its values are the march's own; arrows of known states
// found on the drawn frame; the sum rules on the drawn tips; over a table of
// runs the scales, the inset, the labels, the screen's edge and the key; the
// paths and M's centre of curvature; whole passes that end as without it.
#include "display/overlay.h"
#include "display/overlay_motion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "display/animation.h"
#include "display/scene.h"
#include "kinematics/time_march.h"
#include "pixels.h"
#include "platform/backends/backend.h"
#include "platform/graph.h"
#include "platform/screen.h"
#include "platform/settings.h"
#include "report/format_fixed.h"
#include "sample_mechanism.h"
#include "scene_support.h"
#include "test_support.h"

namespace {

Real R(double v) { return Real::FromDouble(v); }

struct Vec {
  double x = 0, y = 0;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double Norm(Vec a) { return std::hypot(a.x, a.y); }

struct Point {
  int x = 0, y = 0;
};

// The animation's state at (t, fi2): linkage, C's position, the sign rule, M's path.
KinematicState AnimationState(const MechanismParams& p, Real t, Real fi2) {
  KinematicState s{};
  ComputeLinkage(p, t, fi2, s);
  LocatePointC(p, t, s);
  if (s.Vmx < Real(0)) {
    s.Wm = -s.Wm;
    s.Vm = -s.Vm;
  }
  ComputeCurvature(s);
  return s;
}

// What the arrows should show, from the state and the report's computation
// of C (world units, y up).
struct Vectors {
  Vec Vb, Wb, Vm, Wm, Wmt, Wmn, Vrc, Ve, Vc, Wrc, We, Wcor, Wc;
};

Vectors VectorsOf(const MechanismParams& p, Real t, const KinematicState& animation) {
  KinematicState s = animation;
  ComputePointCMotion(p, t, s);
  auto d = [](Real r) { return r.ToDouble(); };
  const Vec along{std::cos(d(s.fi2)), std::sin(d(s.fi2))}, left{-along.y, along.x};
  Vectors v;
  v.Vb = {d(s.Vb), 0};
  v.Wb = {d(s.Wb), 0};
  v.Vm = {d(s.Vmx), d(s.Vmy)};
  v.Wm = {d(s.Wmx), d(s.Wmy)};
  v.Wmt = (Dot(v.Vm, v.Wm) / Dot(v.Vm, v.Vm)) * v.Vm;
  v.Wmn = v.Wm - v.Wmt;
  v.Vrc = d(s.Vrc) * along;
  v.Ve = {d(s.Vcx1), d(s.Vcy1)};
  v.Vc = {d(s.Vcx), d(s.Vcy)};
  v.Wrc = d(s.Wrc) * along;
  v.We = {d(s.Wcx1), d(s.Wcy1)};
  v.Wcor = d(s.Wcor) * left;
  v.Wc = {d(s.Wcx), d(s.Wcy)};
  return v;
}

int Pixel(double centre, double v, int sign) { return static_cast<int>(std::lround(centre + sign * 100 * v)); }

struct Points {
  Point B, M, C;
};

Points PointsOf(const KinematicState& s) {
  return {{Pixel(320, s.Bx.ToDouble(), 1), Pixel(175, s.By.ToDouble(), -1)},
          {Pixel(320, s.Xm.ToDouble(), 1), Pixel(175, s.Ym.ToDouble(), -1)},
          {Pixel(320, s.Cx.ToDouble(), 1), Pixel(175, s.Cy.ToDouble(), -1)}};
}

// Draws the frame of the state as the animation does, overlay included.
void DrawFrame(const MechanismParams& p, Real t, const KinematicState& s) {
  SetOverlayStep(p, t, s);
  DrawStep(p, t, p.dt / Real(4), s);
}

// A frame's pixels: the page on screen, or a frame file read back.
struct Page {
  std::vector<uint8_t> px = std::vector<uint8_t>(kScreenWidth * kScreenHeight, 0);
  int At(int x, int y) const {
    if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return -1;
    return px[y * kScreenWidth + x];
  }
};

Page Shown() {
  Page p;
  std::copy(gScreen.visualPage, gScreen.visualPage + kScreenWidth * kScreenHeight, p.px.begin());
  return p;
}

bool ReadFrame(const std::string& path, Page& page) {
  Image image;
  if (!ReadPng(path, image) || image.width != kScreenWidth || image.height != kScreenHeight) return false;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      const uint32_t rgb = image.At(x, y);
      int index = -1;
      for (int i = 0; i < 16; ++i)
        if (rgb == ((uint32_t{kPaletteRgb[i].r} << 16) | (uint32_t{kPaletteRgb[i].g} << 8) | kPaletteRgb[i].b))
          index = i;
      if (index < 0) return false;
      page.px[y * kScreenWidth + x] = static_cast<uint8_t>(index);
    }
  return true;
}

// The tip an arrow from `from` should have: the vector's pixels rounded.
Point WantedTip(Point from, Vec v, double scale) {
  return {from.x + static_cast<int>(std::lround(scale * v.x)), from.y + static_cast<int>(std::lround(-scale * v.y))};
}

class Overlay : public ::testing::Test {
 protected:
  void SetUp() override { OpenSurfaceForFrames(100, 330); }
  void TearDown() override {
    EndOverlayRun();
    gSettings = Settings{};
    CloseGraph();
  }
  // The settings, and a run begun for the parameters with the given scales.
  static void Begin(const MechanismParams& p, VectorsKind vectors, bool paths, double vScale, double wScale) {
    gSettings.vectors = {vectors};
    gSettings.paths = paths;
    BeginOverlayRun(p, p.dt / Real(4));
    overlay::run.velocityScale = vScale;
    overlay::run.accelerationScale = wScale;
  }
};

// OA 0.5, AB 1.5, R 0.1, fi1o 0.5, fi2o -0.2, AM, G, E 2.
MechanismParams Small(double G, double AM = 0.75) {
  return {R(0.5), R(1.5), R(0.1), R(0.5), R(-0.2), R(AM), R(G), R(2), R(1), R(0.1)};
}

const overlay::DrawnArrow* Find(const std::string& symbol) {
  for (const overlay::DrawnArrow& a : overlay::lastFrame.arrows)
    if (a.symbol == symbol) return &a;
  return nullptr;
}

// The arrows of a frame: where the overlay says it drew each, within a pixel
// of the vector's own tip, the tip's pixel in the arrow's colour on the page.
void ExpectArrows(const Vectors& v, const Points& at, double k, double w, bool velocities, const std::string& where) {
  struct Want {
    const char* symbol;
    Point from;
    Vec v;
    double scale;
    int colour;
  };
  const std::vector<Want> wants =
      velocities ? std::vector<Want>{{"Vb", at.B, v.Vb, k, kAbsoluteColour},
                                     {"Vm", at.M, v.Vm, k, kAbsoluteColour},
                                     {"Vc", at.C, v.Vc, k, kAbsoluteColour},
                                     {"Ve", at.C, v.Ve, k, kTransportColour},
                                     {"Vrc", at.C, v.Vrc, k, kRelativeColour}}
                 : std::vector<Want>{{"Wb", at.B, v.Wb, w, kAbsoluteColour},   {"Wm", at.M, v.Wm, w, kAbsoluteColour},
                                     {"Wmt", at.M, v.Wmt, w, kPartsColour},    {"Wmn", at.M, v.Wmn, w, kPartsColour},
                                     {"Wc", at.C, v.Wc, w, kAbsoluteColour},   {"We", at.C, v.We, w, kTransportColour},
                                     {"Wrc", at.C, v.Wrc, w, kRelativeColour}, {"Wcor", at.C, v.Wcor, w, kCoriolisColour}};
  const Page page = Shown();
  for (const Want& want : wants) {
    SCOPED_TRACE(where + ": " + want.symbol);
    const overlay::DrawnArrow* a = Find(want.symbol);
    if (Norm(want.v) == 0) {
      EXPECT_EQ(a, nullptr) << "a zero vector is not drawn";
      continue;
    }
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->at.x, want.from.x);
    EXPECT_EQ(a->at.y, want.from.y);
    EXPECT_EQ(a->colour, want.colour);
    EXPECT_EQ(a->style, velocities ? overlay::Style::Velocity : overlay::Style::Acceleration);
    const double length = want.scale * Norm(want.v);
    if (length >= overlay::kShortestArrow) {
      const Point tip = WantedTip(want.from, want.v, want.scale);
      EXPECT_FALSE(a->at.notToScale);
      EXPECT_LE(std::abs(a->at.tipX - tip.x), 1) << a->at.tipX << "," << a->at.tipY << " for " << tip.x << "," << tip.y;
      EXPECT_LE(std::abs(a->at.tipY - tip.y), 1) << a->at.tipX << "," << a->at.tipY << " for " << tip.x << "," << tip.y;
    } else {
      EXPECT_TRUE(a->at.notToScale);
      const double drawn = std::hypot(a->at.tipX - a->at.x, a->at.tipY - a->at.y);
      EXPECT_GE(drawn, overlay::kShortestArrow);
      EXPECT_LE(drawn, overlay::kShortestArrow + 1.5);
    }
    // The head is at the tip, in the arrow's colour (unless an absolute
    // arrow, or the inset or the key, which are drawn over the arrows, lies
    // over it).
    const overlay::Box tip{a->at.tipX, a->at.tipY, a->at.tipX, a->at.tipY};
    const overlay::Box key{overlay::run.key.x1 - 2, overlay::run.key.y1 - 2, overlay::run.key.x2 + 2, overlay::run.key.y2 + 2};
    if (page.At(a->at.tipX, a->at.tipY) != kAbsoluteColour && !overlay::Overlap(tip, overlay::run.inset) &&
        !overlay::Overlap(tip, key)) {
      EXPECT_EQ(page.At(a->at.tipX, a->at.tipY), want.colour);
    }
  }
}

TEST_F(Overlay, ArrowsOfKnownStates) {
  struct Case {
    const char* name;
    MechanismParams p;
    double t, fi2;
    double vScale, wScale;
    bool left;  // M moves to the left: the animation negates Vm, Wm and Wmt
  };
  const Case cases[] = {
      {"C at rest relative to the rod (G = 0)", Small(0), 0.8, -0.15, 60, 25, true},
      {"C sliding, the rod turning", Small(0.8, 1.2), 1.3, -0.3, 50, 25, true},
      {"M moving to the right", Small(0.4), 1.9, 0.2, 40, 20, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Real t = R(c.t);
    const KinematicState s = AnimationState(c.p, t, R(c.fi2));
    ASSERT_EQ(s.Vm < Real(0), c.left);
    const Vectors v = VectorsOf(c.p, t, s);
    const Points at = PointsOf(s);
    for (bool velocities : {true, false}) {
      Begin(c.p, velocities ? VectorsKind::Velocities : VectorsKind::Accelerations, false, c.vScale, c.wScale);
      DrawFrame(c.p, t, s);
      ExpectArrows(v, at, c.vScale, c.wScale, velocities, velocities ? "velocities" : "accelerations");
    }
    if (c.p.G == Real(0)) {
      // C is A: it moves with the rod only, A's velocity OA w1 (-sin fi1, cos fi1).
      const double OA = c.p.OA.ToDouble(), w1 = s.w1.ToDouble(), fi1 = s.fi1.ToDouble();
      const Vec A = OA * w1 * Vec{-std::sin(fi1), std::cos(fi1)};
      EXPECT_NEAR(v.Vc.x, A.x, 1e-9);
      EXPECT_NEAR(v.Vc.y, A.y, 1e-9);
    }
  }
}

// The overlay's values are the march's: on a table of runs, at every frame,
// B's and M's vectors are the state's, C's the report's computation on the
// same state, and the scales come from the longest of them over the run.
TEST_F(Overlay, ValuesAreTheMarchsOwn) {
  const std::vector<MechanismParams> sets = {SampleMechanism(2, 0.1), Small(0.8, 1.2), Small(0), Small(-0.3, 1.5),
                                             {R(0.8), R(2), R(0.2), R(0.5), R(-0.2), R(1.5), R(0.03), R(0.5), R(8),
                                              R(0.125)}};
  for (const MechanismParams& p : sets) {
    double longestV = 0, longestW = 0;
    int frames = 0;
    RunTimeMarch(p, p.dt / Real(4), MarchVariant::Animation, [&](Real t, Real, const KinematicState& s) {
      const overlay::Motion m = overlay::MotionOf(p, t, s);
      const Vectors v = VectorsOf(p, t, s);
      auto same = [](overlay::Vec a, Vec b) { return a.x == b.x && a.y == b.y; };
      EXPECT_TRUE(same(m.Vb, v.Vb) && same(m.Wb, v.Wb) && same(m.Vm, v.Vm) && same(m.Wm, v.Wm));
      EXPECT_TRUE(m.hasC);
      EXPECT_TRUE(same(m.Ve, v.Ve) && same(m.Vc, v.Vc) && same(m.We, v.We) && same(m.Wc, v.Wc));
      EXPECT_TRUE(same(m.Vrc, v.Vrc) && same(m.Wrc, v.Wrc) && same(m.Wcor, v.Wcor));
      KinematicState report = s;
      ComputePointCMotion(p, t, report);
      EXPECT_EQ(m.s.Wcor, report.Wcor);
      EXPECT_EQ(m.s.Vrc, report.Vrc);
      EXPECT_EQ(m.s.Wrc, report.Wrc);
      EXPECT_NEAR(Norm(v.Wmt + v.Wmn - v.Wm), 0, 1e-9 * (1 + Norm(v.Wm)));
      longestV = std::max({longestV, Norm(v.Vb), Norm(v.Vm), Norm(v.Vrc), Norm(v.Ve), Norm(v.Vc)});
      longestW = std::max({longestW, Norm(v.Wb), Norm(v.Wm), Norm(v.Wmt), Norm(v.Wmn), Norm(v.Wrc), Norm(v.We),
                           Norm(v.Wcor), Norm(v.Wc)});
      ++frames;
    });
    ASSERT_GT(frames, 0);
    gSettings.vectors = {VectorsKind::Both};
    BeginOverlayRun(p, p.dt / Real(4));
    EXPECT_NEAR(overlay::run.velocityScale * longestV, kLongestArrow, 1e-9);
    EXPECT_NEAR(overlay::run.accelerationScale * longestW, kLongestArrow, 1e-9);
    EndOverlayRun();
  }
}

// The first frame of a run, t = dt: the rod has turned little and C has
// barely started, yet its Coriolis arrow, scaled up, stands across the rod, on
// the side of the left normal when w2 Vrc > 0.
TEST_F(Overlay, CoriolisArrowStandsAcrossTheRodAtTheFirstStep) {
  for (double E : {2.0, -2.0}) {
    MechanismParams q = Small(0.8);
    q.E = R(E);
    const Real t = q.dt / Real(4);
    const KinematicState s = AnimationState(q, t, q.fi2o);
    const Vectors v = VectorsOf(q, t, s);
    const double scale = 60 / Norm(v.Wcor);  // a 60-pixel arrow
    Begin(q, VectorsKind::Accelerations, false, 1, scale);
    DrawFrame(q, t, s);
    const Point C = PointsOf(s).C;
    const overlay::DrawnArrow* a = Find("Wcor");
    ASSERT_NE(a, nullptr);
    const Vec d{double(a->at.tipX - C.x), double(C.y - a->at.tipY)};  // y up
    const double fi2 = q.fi2o.ToDouble();
    const Vec along{std::cos(fi2), std::sin(fi2)}, left{-along.y, along.x};
    EXPECT_LE(std::fabs(Dot(d, along)), 1.0) << E;
    EXPECT_NEAR(Norm(d), 60, 1.0) << E;
    const double side = s.w2.ToDouble() * 2 * q.G.ToDouble() * t.ToDouble();
    EXPECT_GT(Dot(d, left) * side, 0) << E;
  }
}

// Absolute = transport + relative for C's velocity, and + Coriolis for its
// acceleration, on the drawn tips, at frames along a run; each frame scaled
// so that C's longest arrow is 100 pixels.
TEST_F(Overlay, SumRulesHoldOnTheDrawnTips) {
  const MechanismParams p{R(0.5), R(3), R(0.1), R(0.5), R(-0.2), R(2.8), R(0.8), R(2), R(1.5), R(0.1)};
  int frame = 0, checked = 0;
  RunTimeMarch(p, p.dt / Real(4), MarchVariant::Animation, [&](Real t, Real, const KinematicState& s) {
    if (frame++ % 3 != 0) return;
    const Vectors v = VectorsOf(p, t, s);
    const double k = 100 / std::max({Norm(v.Vc), Norm(v.Ve), Norm(v.Vrc)});
    const double w = 100 / std::max({Norm(v.Wc), Norm(v.We), Norm(v.Wrc), Norm(v.Wcor)});
    if (std::min(k * Norm(v.Vrc), k * Norm(v.Ve)) < overlay::kShortestArrow) return;
    if (std::min({w * Norm(v.Wrc), w * Norm(v.We), w * Norm(v.Wcor)}) < overlay::kShortestArrow) return;
    const Point C = PointsOf(s).C;
    SCOPED_TRACE("t = " + std::to_string(t.ToDouble()));
    Begin(p, VectorsKind::Both, false, k, w);
    DrawFrame(p, t, s);
    auto tip = [](const char* symbol) {
      const overlay::DrawnArrow* a = Find(symbol);
      return a != nullptr ? Point{a->at.tipX, a->at.tipY} : Point{-999, -999};
    };
    const Point a = tip("Vc"), e = tip("Ve"), r = tip("Vrc");
    EXPECT_LE(std::abs(a.x - (e.x + r.x - C.x)), 1);
    EXPECT_LE(std::abs(a.y - (e.y + r.y - C.y)), 1);
    const Point wa = tip("Wc"), we = tip("We"), wr = tip("Wrc"), wc = tip("Wcor");
    EXPECT_LE(std::abs(wa.x - (we.x + wr.x - C.x + wc.x - C.x)), 1);
    EXPECT_LE(std::abs(wa.y - (we.y + wr.y - C.y + wc.y - C.y)), 1);
    ++checked;
  });
  EXPECT_GE(checked, 10);
}

// An animation run with the overlay settings, its frames read back; the
// ground starts where given so that runs can be compared.
std::vector<Page> Animate(const MechanismParams& p, VectorsKind vectors, bool paths) {
  const std::string dir = MakeTempDir();
  StartHeadlessForTest("x");
  gSettings = Settings{};
  gSettings.vectors = {vectors};
  gSettings.paths = paths;
  gSettings.frames = dir;
  scene::groundX = 100;
  scene::groundY = 330;
  RunAnimation(p);
  gSettings = Settings{};
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename().string().starts_with("frame-")) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::vector<Page> frames(files.size());
  for (size_t i = 0; i < files.size(); ++i) EXPECT_TRUE(ReadFrame(files[i], frames[i])) << files[i];
  std::filesystem::remove_all(dir);
  return frames;
}

struct MarchStep {
  Real t;
  KinematicState s;
};

std::vector<MarchStep> Steps(const MechanismParams& p) {
  std::vector<MarchStep> out;
  RunTimeMarch(p, p.dt / Real(4), MarchVariant::Animation, [&](Real t, Real, const KinematicState& s) {
    out.push_back({t, s});
  });
  return out;
}


// The steps that a run's frames show: the animation's march up to its end or
// to the step where it would fault (in the march or in the scene's pixels).
std::vector<MarchStep> StepsShown(const MechanismParams& p, bool& faults) {
  std::vector<MarchStep> out;
  out.reserve(4096);
  const Real x0(320), y0(175);
  faults = !Trapped([&] {
    RunTimeMarch(p, p.dt / Real(4), MarchVariant::Animation, [&](Real t, Real, const KinematicState& s) {
      PixelsOfScene(s.Bx, s.By, s.Ax, s.Ay, s.Xm, s.Ym, p.R, p.OA, x0, y0, s.Cx, s.Cy);
      out.push_back({t, s});
    });
  });
  return out;
}

// The longest vector of the run drawn from a point on the screen.
double Longest(const std::vector<MarchStep>& steps, const MechanismParams& p, bool velocities) {
  double longest = 0;
  for (const MarchStep& st : steps) {
    const overlay::Motion m = overlay::MotionOf(p, st.t, st.s);
    const Points at = PointsOf(st.s);
    const overlay::PointsShown shown{overlay::ArrowCanStart(at.B.x, at.B.y), overlay::ArrowCanStart(at.M.x, at.M.y),
                                     overlay::ArrowCanStart(at.C.x, at.C.y)};
    longest = std::max(longest, velocities ? overlay::LongestVelocity(m, shown) : overlay::LongestAcceleration(m, shown));
  }
  return longest;
}

bool TextAt(const Page& page, const std::string& text, int colour, int x, int y) {
  for (auto [dx, dy] : TextDots(text, x, y))
    if (page.At(dx, dy) != colour) return false;
  return true;
}

// Whether the text is drawn in the colour somewhere inside the box.
bool TextIn(const Page& page, const std::string& text, int colour, const overlay::Box& box) {
  for (int y = box.y1; y + 8 <= box.y2 + 1; ++y)
    for (int x = box.x1; x + 8 * static_cast<int>(text.size()) <= box.x2 + 1; ++x)
      if (TextAt(page, text, colour, x, y)) return true;
  return false;
}

// The times of the printout's steps: the report's march, to its end or to
// the step where it would fault.
std::set<double> PrintoutTimes(const MechanismParams& p) {
  std::set<double> times;
  Trapped([&] {
    RunTimeMarch(p, p.dt, MarchVariant::Report, [&](Real t, Real, const KinematicState&) { times.insert(t.ToDouble()); });
  });
  return times;
}

// The inset's values of a frame against the printout's quantities of the
// frame's state: the report's computation of C on it and M's values as the
// report has them (the animation negates Vm, Wm and Wmt while M moves to
// the left). A value in fixed form is the printout's text; one in exponent
// form is the quantity to its two digits; Ve and We, which the printout
// gives by their components, are the components' length to the inset's
// digits.
void ExpectInsetValuesPrinted(const MechanismParams& p, Real t, const KinematicState& animation) {
  KinematicState s = animation;
  if (s.Vm < Real(0)) s.Vm = -s.Vm, s.Wm = -s.Wm, s.Wmt = -s.Wmt;
  if (!Trapped([&] { ComputePointCMotion(p, t, s); })) return;
  struct Printed {
    int construction;
    const char* symbol;
    Real KinematicState::*field;  // nullptr: the length of the components
    Real KinematicState::*x, KinematicState::*y;
  };
  const Printed printed[] = {
      {overlay::kVelocityOfC, "Vc", &KinematicState::Vc, nullptr, nullptr},
      {overlay::kVelocityOfC, "Ve", nullptr, &KinematicState::Vcx1, &KinematicState::Vcy1},
      {overlay::kVelocityOfC, "Vrc", &KinematicState::Vrc, nullptr, nullptr},
      {overlay::kAccelerationOfC, "Wc", &KinematicState::Wc, nullptr, nullptr},
      {overlay::kAccelerationOfC, "We", nullptr, &KinematicState::Wcx1, &KinematicState::Wcy1},
      {overlay::kAccelerationOfC, "Wrc", &KinematicState::Wrc, nullptr, nullptr},
      {overlay::kAccelerationOfC, "Wcor", &KinematicState::Wcor, nullptr, nullptr},
      {overlay::kAccelerationOfM, "Wm", &KinematicState::Wm, nullptr, nullptr},
      {overlay::kAccelerationOfM, "Wmt", &KinematicState::Wmt, nullptr, nullptr},
      {overlay::kAccelerationOfM, "Wmn", &KinematicState::Wmn, nullptr, nullptr},
  };
  for (const Printed& want : printed) {
    SCOPED_TRACE(want.symbol);
    const overlay::InsetMember* shown = nullptr;
    for (const overlay::InsetMember& m : overlay::lastFrame.inset[want.construction])
      if (m.symbol == want.symbol) shown = &m;
    ASSERT_NE(shown, nullptr);
    const double value = want.field != nullptr ? (s.*want.field).ToDouble()
                                               : std::hypot((s.*want.x).ToDouble(), (s.*want.y).ToDouble());
    const size_t e = shown->value.find('e');
    if (want.field != nullptr && e == std::string::npos) {
      EXPECT_EQ(shown->value, FormatFixed(s.*want.field, 2, 2));
    } else {
      // To the last digit shown: half a unit of it.
      const double unit = e == std::string::npos ? 0.01 : 0.1 * std::pow(10.0, std::stod(shown->value.substr(e + 1)));
      EXPECT_NEAR(std::stod(shown->value), value, unit / 2 * (1 + 1e-9)) << shown->value;
    }
  }
}

// Over a table of runs, every frame: the arrows start and end on the screen,
// each carries its symbol, no two labels overlap, every vector of C's
// constructions in the inset is at least the shortest arrow long; over the
// run the longest arrow is 120 pixels, velocities and accelerations each,
// and the key shows the values that 50 pixels stand for.
TEST_F(Overlay, TableOfRuns) {
  struct Case {
    const char* name;
    MechanismParams p;
    bool faults = false;
  };
  const Case cases[] = {
      {"the README's example", {R(0.8), R(2), R(0.2), R(0.5), R(-0.2), R(1.5), R(0.03), R(0.5), R(8), R(0.125)}},
      {"a small mechanism", {R(0.05), R(0.12), R(0.02), R(0.5), R(-0.2), R(0.06), R(0.001), R(0.5), R(4), R(0.1)}},
      {"a huge acceleration", {R(0.5), R(1.5), R(0.2), R(0), R(0), R(0.75), R(0.1), R(1e6), R(0.02), R(0.001)}},
      {"an unstable integration", {R(1), R(1.2), R(0.2), R(0.3), R(-0.2), R(0.6), R(0.1), R(3), R(12), R(0.6)}},
      {"an overflow part-way", {R(0.5), R(1.5), R(0.2), R(0), R(0), R(0.75), R(0.1), R(2e9), R(3), R(0.4)}, true},
      {"C near B", {R(0.5), R(1.5), R(0.1), R(0.5), R(-0.2), R(0.75), R(0.4), R(2), R(1.95), R(0.05)}},
      {"M near B", {R(0.5), R(1.5), R(0.1), R(0.5), R(-0.2), R(1.5), R(0.1), R(2), R(2), R(0.05)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool faults = false;
    const std::vector<MarchStep> steps = StepsShown(c.p, faults);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(faults, c.faults);
    const double longestV = Longest(steps, c.p, true), longestW = Longest(steps, c.p, false);
    OpenSurfaceForFrames(100, 330);
    gSettings.vectors = {VectorsKind::Both, true};
    BeginOverlayRun(c.p, c.p.dt / Real(4));
    // The key, drawn once onto the kept layer, keeps to its box.
    const overlay::Box keyBox{overlay::run.key.x1 - 2, overlay::run.key.y1 - 2, overlay::run.key.x2 + 2,
                              overlay::run.key.y2 + 2};
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x)
        if (GetKeptPixel(x, y) != 0) {
          ASSERT_TRUE(overlay::Overlap({x, y, x, y}, keyBox)) << x << "," << y;
        }
    const std::set<double> printoutTimes = PrintoutTimes(c.p);
    int printoutFrames = 0;
    EXPECT_EQ(overlay::run.velocityText, overlay::ValueText(50 * longestV / 120));
    EXPECT_EQ(overlay::run.accelerationText, overlay::ValueText(50 * longestW / 120));
    double drawnV = 0, drawnW = 0;
    bool keyChecked = false;
    for (size_t i = 0; i < steps.size(); ++i) {
      SCOPED_TRACE("frame " + std::to_string(i));
      SetOverlayStep(c.p, steps[i].t, steps[i].s);
      DrawStep(c.p, steps[i].t, c.p.dt / Real(4), steps[i].s);
      const overlay::LastFrame& f = overlay::lastFrame;
      // No pixel of an arrow is cut off by the screen's edge: the frame
      // differs from the same frame without the overlay at the edge's rows
      // and columns only by labels and by the lines towards P, which may run
      // off the screen.
      const Page with = Shown();
      DrawStep(c.p, steps[i].t, c.p.dt / Real(4), steps[i].s);
      const Page without = Shown();
      for (int x = 0; x < kScreenWidth; ++x)
        for (int y = 0; y < kScreenHeight; ++y) {
          if (x != 0 && x != kScreenWidth - 1 && y != 0 && y != kScreenHeight - 1) continue;
          if (with.At(x, y) == without.At(x, y) || with.At(x, y) == kCentreColour) continue;
          bool label = false;
          for (const overlay::Box& b : f.labels) label = label || overlay::Overlap({x, y, x, y}, b);
          ASSERT_TRUE(label) << "overlay pixel " << with.At(x, y) << " at the edge, " << x << "," << y;
        }
      if (printoutTimes.count(steps[i].t.ToDouble()) != 0) {
        ExpectInsetValuesPrinted(c.p, steps[i].t, steps[i].s);
        ++printoutFrames;
      }
      for (const overlay::DrawnArrow& a : f.arrows) {
        SCOPED_TRACE(a.symbol);
        EXPECT_TRUE(a.labelled);
        ASSERT_TRUE(a.at.x >= 0 && a.at.x < kScreenWidth && a.at.y >= 0 && a.at.y < kScreenHeight);
        ASSERT_GE(a.at.tipX, overlay::kEdgeMargin);
        ASSERT_LE(a.at.tipX, kScreenWidth - 1 - overlay::kEdgeMargin);
        ASSERT_GE(a.at.tipY, overlay::kEdgeMargin);
        ASSERT_LE(a.at.tipY, kScreenHeight - 1 - overlay::kEdgeMargin);
        double& longest = a.style == overlay::Style::Velocity ? drawnV : drawnW;
        longest = std::max(longest, a.length);
        if (!a.at.cut && !a.at.notToScale) {
          EXPECT_NEAR(std::hypot(a.at.tipX - a.at.x, a.at.tipY - a.at.y), a.length, 1.0);
        }
      }
      for (size_t j = 0; j < f.labels.size(); ++j)
        for (size_t k = j + 1; k < f.labels.size(); ++k) ASSERT_FALSE(overlay::Overlap(f.labels[j], f.labels[k]));
      for (int construction : {overlay::kVelocityOfC, overlay::kAccelerationOfC})
        for (const overlay::InsetMember& m : f.inset[construction]) {
          SCOPED_TRACE(m.symbol);
          if (!m.at.drawn) continue;  // a zero vector (C at rest on the rod)
          EXPECT_GE(std::hypot(m.at.tipX - m.at.x, m.at.tipY - m.at.y), overlay::kShortestArrow);
        }
      // Each construction inside its cell, its longest member the inset's
      // arrow long unless the chain fills the cell's width or height.
      const InsetShape& shape = overlay::run.insetShape;
      int cell = 0;
      for (int construction = 0; construction < overlay::kConstructions; ++construction) {
        if (f.inset[construction].empty()) continue;
        SCOPED_TRACE("construction " + std::to_string(construction));
        const int left = overlay::run.inset.x1 + 2 + shape.cell * cell++, top = overlay::run.inset.y1 + 2;
        int x1 = kScreenWidth, x2 = -1, y1 = kScreenHeight, y2 = -1;
        double longest = 0;
        for (const overlay::InsetMember& m : f.inset[construction]) {
          if (!m.at.drawn) continue;
          for (auto [x, y] : {std::pair{m.at.x, m.at.y}, std::pair{m.at.tipX, m.at.tipY}}) {
            ASSERT_TRUE(x >= left + 2 && x <= left + shape.cell - 3 && y >= top + 2 && y <= top + shape.drawing - 3)
                << m.symbol << " at " << x << "," << y;
            x1 = std::min(x1, x), x2 = std::max(x2, x), y1 = std::min(y1, y), y2 = std::max(y2, y);
          }
          if (!m.at.notToScale) longest = std::max(longest, std::hypot(m.at.tipX - m.at.x, m.at.tipY - m.at.y));
        }
        if (x2 < 0 || longest == 0) continue;
        const bool fills = x2 - x1 >= shape.cell - 2 * kInsetMargin - 3 || y2 - y1 >= shape.drawing - 2 * kInsetMargin - 3;
        if (!fills) {
          EXPECT_NEAR(longest, shape.arrow, 1.5);
        }
        EXPECT_LE(longest, shape.arrow + 1.5);
      }
      if (!keyChecked) {
        const Page page = Shown();
        EXPECT_TRUE(TextIn(page, "= " + overlay::run.velocityText, kKeyColour, overlay::run.key));
        EXPECT_TRUE(TextIn(page, "= " + overlay::run.accelerationText, kKeyColour, overlay::run.key));
        keyChecked = true;
      }
    }
    EXPECT_GT(printoutFrames, 0) << "no frame at a time of the printout";
    // The longest arrows, drawn within a pixel of their length where the
    // screen's edge did not cut them: 120 pixels.
    EXPECT_NEAR(drawnV, kLongestArrow, 1e-9);
    EXPECT_NEAR(drawnW, kLongestArrow, 1e-9);
    EndOverlayRun();
    gSettings = Settings{};
    CloseGraph();
  }
}
// With the paths on, frame k shows M's and C's positions of frames 0..k as
// dots in their colours under the frame's own drawing, and M's centre of
// curvature as a cross; every other pixel is the frame without the overlay,
// but for the key, which stays put (over any dots).
TEST(OverlayRun, PathsAreTheDotsOfThePositionsSoFar) {
  const MechanismParams p = SampleMechanism(2, 0.1);
  const std::vector<MarchStep> steps = Steps(p);
  const std::vector<Page> off = Animate(p, VectorsKind::Off, false);
  const std::vector<Page> on = Animate(p, VectorsKind::Off, true);
  ASSERT_EQ(off.size(), steps.size());
  ASSERT_EQ(on.size(), steps.size());
  Box key;
  std::vector<Point> M, C;
  for (size_t k = 0; k < steps.size(); ++k) {
    SCOPED_TRACE("frame " + std::to_string(k));
    const Points at = PointsOf(steps[k].s);
    M.push_back(at.M);
    C.push_back(at.C);
    // The centre of curvature: ROm along the normal part of M's acceleration.
    const Vectors v = VectorsOf(p, steps[k].t, steps[k].s);
    const Vec n = (steps[k].s.ROm.ToDouble() * 100 / Norm(v.Wmn)) * v.Wmn;
    const Point centre{at.M.x + static_cast<int>(std::lround(n.x)), at.M.y - static_cast<int>(std::lround(n.y))};
    Pixels cross;
    for (int d = -3; d <= 3; ++d) cross.insert({centre.x + d, centre.y}), cross.insert({centre.x, centre.y + d});

    std::set<std::pair<int, int>> dotsM, dotsC;
    for (const Point& q : M) dotsM.insert({q.x, q.y});
    for (const Point& q : C) dotsC.insert({q.x, q.y});
    Pixels rest;
    int crossFound = 0;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) {
        const int was = off[k].At(x, y), is = on[k].At(x, y);
        const bool inM = dotsM.count({x, y}) != 0, inC = dotsC.count({x, y}) != 0;
        // The dots lie under the frame's drawing (over it in the frame that
        // adds them): C's over M's, the cross and the key over both.
        if (cross.count({x, y}) != 0 && is == kPartsColour) {
          ++crossFound;
        } else if ((inC || inM) && was != 0) {
          // Under the drawing, or over it in the frame that added the dot.
          ASSERT_TRUE(is == was || is == (inC ? 13 : 12)) << x << "," << y;
        } else if (inC) {
          if (is != 13) rest.insert({x, y});
        } else if (inM) {
          if (is != 12) rest.insert({x, y});
        } else if (is != was) {
          rest.insert({x, y});
        }
      }
    EXPECT_GE(crossFound, 12) << "a cross at " << centre.x << "," << centre.y;
    // What is left is the key, the same in every frame, in its box.
    if (k == 0) key = BoxOf(rest);
    EXPECT_EQ(BoxOf(rest), key);
  }
}

// The overlay changes nothing but pixels: a pass with a printout, and one
// whose animation ends part-way with an overflow (fault 205), give the same
// trace (the same frames shown, the same keys read), output, printout and
// status with the overlay as without it.
TEST(OverlayRun, RunsEndAlikeWithTheOverlay) {
  struct Case {
    std::vector<std::string> values;
    int status;
  };
  const Case cases[] = {
      {{"1", "2", "0.2", "0.5", "-0.2", "1.5", "0.1", "1", "0.5", "0.1"}, 1},
      {{"0.5", "1.5", "0.2", "0", "0", "0.75", "0.1", "2e9", "3", "0.4"}, 205},
  };
  for (const Case& c : cases) {
    std::string trace[2], out[2], printout[2];
    int status[2];
    for (int on = 0; on < 2; ++on) {
      const std::string dir = MakeTempDir();
      std::vector<std::pair<std::string, std::string>> env = {{"SLIDERCRANK_TRACE", dir + "/trace"},
                                                              {"SLIDERCRANK_PRINTER", dir + "/lpt"}};
      if (on) env.push_back({"SLIDERCRANK_VECTORS", "both"}), env.push_back({"SLIDERCRANK_PATHS", "on"});
      const ProgramResult r = RunSlidercrank({"\n" + DialogKeys(c.values) + "\r\x1b", env});
      status[on] = r.status;
      out[on] = r.out;
      trace[on] = ReadFile(dir + "/trace");
      printout[on] = ReadFile(dir + "/lpt");
      std::filesystem::remove_all(dir);
    }
    EXPECT_EQ(status[0], c.status);
    EXPECT_EQ(status[1], status[0]);
    EXPECT_EQ(out[1], out[0]);
    EXPECT_EQ(trace[1], trace[0]);
    EXPECT_EQ(printout[1], printout[0]);
    EXPECT_NE(trace[0].find(" show 0\n"), std::string::npos) << "frames shown";
    EXPECT_EQ(printout[0].empty(), c.status == 205);
  }
}

}  // namespace
