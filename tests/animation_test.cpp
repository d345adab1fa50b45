// The animation run: pages through a run, the print question, the answers,
// the ground anchor across runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform_support.h"
#include "display/animation.h"
#include "display/scene.h"
#include "pixels.h"
#include "kinematics/time_march.h"
#include "platform/backends/backend.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/graph.h"
#include "platform/hold.h"
#include "platform/present.h"
#include "platform/screen.h"
#include "platform/settings.h"
#include "platform/outputs/trace.h"
#include "test_support.h"

namespace {

Real R(double v) { return Real::FromDouble(v); }

// OA 0.5, AB 1.5, R 0.2, both angles 0, AM 0.75, G 0.1, E 1, to t = 2 by 0.1.
MechanismParams Params(double E = 1, double OA = 0.5, double AB = 1.5) {
  return {R(OA), R(AB), R(0.2), R(0), R(0), R(0.75), R(0.1), R(E), R(2), R(0.1)};
}

struct Outcome {
  bool yes = false;
  std::vector<std::string> events;  // the trace without its times
  std::vector<std::string> frames;  // frame files, in order
  std::string question;             // the snapshot at the key read
};

Outcome Animate(const MechanismParams& p, const std::string& keys) {
  const std::string dir = MakeTempDir();
  StartHeadlessForTest(keys);
  gSettings.trace = dir + "/trace";
  gSettings.snapshots = dir;
  gSettings.frames = dir;
  OpenTrace();
  Outcome out;
  out.yes = RunAnimation(p);
  CloseTrace();
  gSettings = Settings{};
  std::ifstream trace(dir + "/trace");
  for (std::string line; std::getline(trace, line);) out.events.push_back(line.substr(line.find(' ') + 1));
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename();
    if (name.starts_with("frame-"))
      out.frames.push_back(entry.path());
    else if (name.ends_with(".png"))
      out.question = entry.path();
  }
  std::sort(out.frames.begin(), out.frames.end());
  return out;
}

constexpr uint32_t kYellow = 0xFFFF55;
constexpr uint32_t kLightGrey = 0xAAAAAA;

// The dots of the three question lines, size 1, left-top.
std::set<std::pair<int, int>> QuestionDots() {
  std::set<std::pair<int, int>> out;
  const std::pair<int, std::string> lines[] = {{40, Cp866("Будете печатать результаты")},
                                              {55, Cp866("Вычислений на принтере ?")},
                                              {70, Cp866("ДА-<ENTER> , НЕТ-<ESC>")}};
  for (const auto& [y, s] : lines) out.merge(TextDots(s, 20, y));
  return out;
}

TEST(Animation, PagesAlternateAndTheQuestionIsDrawnOverTheLastFrame) {
  const Outcome o = Animate(Params(), "\r");
  ASSERT_FALSE(o.events.empty());
  EXPECT_EQ(o.events.front(), "graph open");
  // Frames: page 1 first (drawn while the blank page 0 is shown), then by turns.
  std::vector<std::string> shows;
  for (const auto& e : o.events)
    if (e.starts_with("show ")) shows.push_back(e);
  ASSERT_GT(shows.size(), 70u);  // 2 / 0.025 steps, the first one skipped
  for (size_t i = 0; i < shows.size(); ++i) ASSERT_EQ(shows[i], i % 2 == 0 ? "show 1" : "show 0") << i;
  EXPECT_EQ(o.frames.size(), shows.size());
  // Then the beep, the question's key, the closing; no clearing after yes.
  const auto tone = std::find(o.events.begin(), o.events.end(), "tone 1000");
  ASSERT_NE(tone, o.events.end());
  EXPECT_EQ(std::find(tone, o.events.end(), "show 0"), o.events.end());
  EXPECT_EQ(std::find(tone, o.events.end(), "show 1"), o.events.end());
  const std::vector<std::string> tail(o.events.end() - 3, o.events.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"notone", "key 13", "graph close"}));
  EXPECT_TRUE(o.yes);
  EXPECT_FALSE(GraphOpen());
  // The question goes on the page on screen.
  EXPECT_EQ(scene::activePage, scene::visualPage);
  EXPECT_EQ(scene::visualPage, shows.size() % 2 == 1 ? 1 : 0);
  // Nothing paces the frames: the beep is the only time spent, and the Enter
  // typed before the run answered at once.
  EXPECT_EQ(Display().NowMs(), 300u);

  // The snapshot at the key read is the last frame with the question on it.
  Image last, question;
  ASSERT_TRUE(ReadPng(o.frames.back(), last));
  ASSERT_TRUE(ReadPng(o.question, question));
  const auto dots = QuestionDots();
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      ASSERT_EQ(question.At(x, y), dots.count({x, y}) ? kYellow : last.At(x, y)) << x << "," << y;
}

TEST(Animation, NoFrameWhenEveryStepIsSkipped) {
  const Outcome o = Animate(Params(/*E=*/0), "\r");
  for (const auto& e : o.events) EXPECT_FALSE(e.starts_with("show")) << e;
  EXPECT_TRUE(o.frames.empty());
  // The question on the blank page 0.
  Image q;
  ASSERT_TRUE(ReadPng(o.question, q));
  const auto dots = QuestionDots();
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) ASSERT_EQ(q.At(x, y), dots.count({x, y}) ? kYellow : 0u) << x << "," << y;
  EXPECT_EQ(scene::activePage, 0);
  EXPECT_EQ(scene::visualPage, 0);
}

TEST(Animation, EnterIsYesEveryOtherKeyNoAndClearsTheScreen) {
  struct Case {
    std::string keys;
    bool yes;
  };
  for (const Case& c : {Case{"\r", true}, Case{"x", false}, Case{"\x1b", false}, Case{std::string("\0;", 2), false}}) {
    const Outcome o = Animate(Params(/*E=*/0), c.keys);
    EXPECT_EQ(o.yes, c.yes) << int(c.keys[0]);
    const auto close = std::find(o.events.begin(), o.events.end(), "graph close");
    ASSERT_NE(close, o.events.end());
    EXPECT_EQ(std::find(close, o.events.end(), "clear") != o.events.end(), !c.yes) << int(c.keys[0]);
    // A two-byte key leaves its scan code for the next question.
    if (c.keys[0] == 0) {
      EXPECT_EQ(ReadKey(), ';');
    }
  }
}

// B's pixel at the step t = 2 dt of an animation run, worked out by the march.
std::pair<int, int> AnchorOf(const MechanismParams& p) {
  std::pair<int, int> b{-1, -1};
  RunTimeMarch(p, p.dt / Real(4), MarchVariant::Animation, [&](Real t, Real dt, const KinematicState& s) {
    if (t == Real(2) * dt) b = {RoundToPixel(Real(320) + Real(100) * s.Bx), RoundToPixel(Real(175) - Real(100) * s.By)};
  });
  return b;
}

TEST(Animation, GroundAnchorCarriesOverToTheNextRun) {
  const MechanismParams first = Params();
  const MechanismParams second = Params(1, /*OA=*/0.8, /*AB=*/2);
  const auto [gx, gy] = AnchorOf(first);
  ASSERT_GE(gx, 0);
  Animate(first, "x");
  EXPECT_EQ(scene::groundX, gx);
  EXPECT_EQ(scene::groundY, gy);

  const Outcome o = Animate(second, "x");
  ASSERT_GE(o.frames.size(), 2u);
  // Its first frame (t = dt) still has the first run's ground: R = 0.2 puts
  // the line g = [20 * 35 / 48] = 15 rows below the anchor, OA = 0.8 makes it
  // reach 80 + 52 to either side.
  Image f;
  ASSERT_TRUE(ReadPng(o.frames.front(), f));
  EXPECT_EQ(f.At(gx - 132, gy + 15), kLightGrey);
  EXPECT_EQ(f.At(gx - 133, gy + 15), 0u);
  EXPECT_EQ(scene::groundX, AnchorOf(second).first);
  EXPECT_EQ(scene::groundY, AnchorOf(second).second);
  EXPECT_NE(scene::groundX, gx);
}

}  // namespace

// A headless display whose viewer holds the animation at its first page,
// steps it twice and lets it go, a long while passing between the requests.
struct HoldingViewer : DisplayBackend {
  std::unique_ptr<DisplayBackend> inner;
  bool holds;
  int waits = 0;
  HoldingViewer(DisplayBackend* b, bool h) : inner(b), holds(h) {}
  bool Watched() const override { return inner->Watched(); }
  void Show(const uint8_t* picture, std::span<const PictureArea> changed, bool atRefresh) override {
    inner->Show(picture, changed, atRefresh);
  }
  double NowMs() override { return inner->NowMs(); }
  void Wait(double untilMs) override {
    if (holds && (++waits == 50 || waits == 100)) RequestHold(HoldRequest::Step);
    if (holds && waits == 150) RequestHold(HoldRequest::Resume);
    inner->Wait(untilMs);
  }
  std::optional<int> TakeKey() override { return inner->TakeKey(); }
  bool TakeBreak() override { return inner->TakeBreak(); }
  void DropKeys() override { inner->DropKeys(); }
  void Tone(unsigned hz) override { inner->Tone(hz); }
  void NoTone() override { inner->NoTone(); }
  void Shutdown(int status) override { inner->Shutdown(status); }
};

// Held, stepped and let go, a paced run shows the same frames at the same
// times of the display's clock (the trace), and a key typed beforehand still
// answers its print question; only the display's own time has gone on.
TEST(Animation, AHeldRunShowsWhatARunNotHeldShows) {
  const MechanismParams p = Params();
  Outcome runs[2];
  double heldFor = 0;
  for (int held = 0; held < 2; ++held) {
    const std::string dir = MakeTempDir();
    InstallBackend(new HoldingViewer(MakeHeadlessBackend(true, std::string("\r")), held == 1));
    gScreen = ScreenState{};
    StartPresent();
    gSettings.trace = dir + "/trace";
    gSettings.frames = dir;
    gSettings.pace = {PaceKind::Fps, 25, true};
    OpenTrace();
    if (held) RequestHold(HoldRequest::Pause);
    scene::groundX = 100, scene::groundY = 330;  // the ground where the other run had it
    runs[held].yes = RunAnimation(p);
    if (held) heldFor = HeldMs();
    CloseTrace();
    gSettings = Settings{};
    std::ifstream trace(dir + "/trace");
    for (std::string line; std::getline(trace, line);) runs[held].events.push_back(line);
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      if (entry.path().filename().string().starts_with("frame-")) runs[held].frames.push_back(ReadFile(entry.path()));
    std::sort(runs[held].frames.begin(), runs[held].frames.end());
    std::filesystem::remove_all(dir);
  }
  EXPECT_GT(heldFor, 1000) << "the viewer held the run";
  EXPECT_TRUE(runs[0].yes);
  EXPECT_EQ(runs[1].yes, runs[0].yes);
  EXPECT_EQ(runs[1].events, runs[0].events);
  ASSERT_GT(runs[0].frames.size(), 10u);
  EXPECT_TRUE(runs[1].frames == runs[0].frames) << "the frames differ";
}
