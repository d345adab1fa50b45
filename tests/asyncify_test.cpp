// The web build leaves the functions that web/asyncify_remove*.txt name out
// of Asyncify's instrumentation, so none of them may reach a wait of the page:
// the browser display's Wait, and its Show at a refresh. Here each name of
// the program's code in the lists is run over a display that records those
// two (watched, as the page is) and must record neither; a case that does
// wait shows that the recording sees it; a fault and a failed output end the
// program without a wait too (the page's end must not wait either). Every
// name of the lists is such a case or one of the names below that are no
// program code on the stack at a wait.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "display/overlay.h"
#include "display/scene.h"
#include "kinematics/linkage.h"
#include "kinematics/mechanism_params.h"
#include "kinematics/time_march.h"
#include "platform/backends/backend.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/csv.h"
#include "platform/graph.h"
#include "platform/mirror.h"
#include "platform/outputs/trace.h"
#include "platform/present.h"
#include "platform/real.h"
#include "platform/screen.h"
#include "platform/settings.h"
#include "platform/text_out.h"
#include "report/format_fixed.h"
#include "report/shortest_text.h"
#include "sample_mechanism.h"
#include "web/json.h"

namespace {

// A display watched as the page is, counting the calls that wait in the
// page; its clock moves only by its waits and the cases. Its end says how
// many waits there were.
struct RecordingDisplay final : DisplayBackend {
  int waits = 0;
  double now = 0;
  bool Watched() const override { return true; }
  bool MirrorsText() const override { return true; }  // as the page's, so that the mirror does its work
  void Show(const uint8_t*, std::span<const PictureArea>, bool atRefresh) override { waits += atRefresh ? 1 : 0; }
  bool ShowsAtRefresh() const override { return true; }
  double NowMs() override { return now; }
  void Wait(double untilMs) override {
    ++waits;
    now = std::max(now, untilMs);
  }
  std::optional<int> TakeKey() override { return std::nullopt; }
  bool TakeBreak() override { return false; }
  void DropKeys() override {}
  void Tone(unsigned) override {}
  void NoTone() override {}
  void Shutdown(int) override { std::fprintf(stderr, "waits at the end: %d\n", waits); }
};

RecordingDisplay* gDisplay = nullptr;

// The recording display with an open graphics surface, the trace and the
// CSV rows on (so that their writers do their work), and nothing recorded.
void StartRecording(const std::string& folder) {
  gDisplay = new RecordingDisplay;
  InstallBackend(gDisplay);
  gScreen = ScreenState{};
  StartPresent();
  gSettings.trace = folder + "/trace";
  gSettings.csv = folder + "/rows.csv";
  OpenTrace();
  int driver = 0, mode = 0;
  InitGraph(driver, mode, "");
  gDisplay->waits = 0;
}

volatile double gSink;

const MechanismParams kMechanism = SampleMechanism(1, 0.1);

void MirrorAtWork() {
  PutText("OA=1\r\n");
  OutTextXY(20, 40, "Vb= 0.12");
  MirrorWaiting();
  MirrorReadValues();
}

// The program's functions of the lists, each run as the program runs it.
const std::map<std::string, std::function<void()>> kCases = {
    {"RoundToInt*", [] { gSink = RoundToInt(Real::FromDouble(2.5)); }},
    {"operator+(Real, Real)", [] { gSink = (Real::FromDouble(0.1) + Real(2)).ToDouble(); }},
    {"operator-(Real, Real)", [] { gSink = (Real::FromDouble(0.1) - Real(2)).ToDouble(); }},
    {"operator*(Real, Real)", [] { gSink = (Real::FromDouble(0.1) * Real(3)).ToDouble(); }},
    {"Sin(Real)", [] { gSink = Sin(Real::FromDouble(0.7)).ToDouble(); }},
    {"Cos(Real)", [] { gSink = Cos(Real::FromDouble(0.7)).ToDouble(); }},
    {"Sqrt(Real)", [] { gSink = Sqrt(Real(2)).ToDouble(); }},
    {"FormatFixed*", [] { gSink = static_cast<double>(FormatFixed(Real::FromDouble(-3.14159), 2, 2, 7).size()); }},
    {"ShortestText*", [] { gSink = static_cast<double>(ShortestText(Real::FromDouble(0.1)).size()); }},
    {"ComputeLinkage*",
     [] {
       KinematicState s;
       ComputeLinkage(kMechanism, Real::FromDouble(0.3), kMechanism.fi2o, s);
       gSink = s.Vb.ToDouble();
     }},
    {"ComputeCurvature*",
     [] {
       KinematicState s;
       ComputeLinkage(kMechanism, Real::FromDouble(0.3), kMechanism.fi2o, s);
       ComputeCurvature(s);
       gSink = s.ROm.ToDouble();
     }},
    {"Cp866ToUtf8*", [] { gSink = static_cast<double>(Cp866ToUtf8("\x8a\xe0\xa8\xa2\xae\xe8\xa8\xaf").size()); }},
    {"TraceEvent*", [] { TraceEvent("show %d", 1); }},
    {"CsvRow*",
     [] {
       bool header;
       CsvBegin(header);
       const std::string_view names[] = {"report", "t"};
       CsvHeader(names);
       char* row = CsvRow(8);
       std::memcpy(row, "1,0.1\n", 6);
       CsvRowEnd(row + 6);
       CsvEnd();
     }},
    {"ScreenChanged*",
     [] {
       for (int i = 0; i < 10; ++i) {
         gDisplay->now += 20;  // a refresh has come due: the change is shown
         ScreenChanged();
       }
     }},
    {"Line(*)", [] { Line(0, 0, 639, 349); }},
    {"Bar(*)", [] { Bar(10, 10, 200, 100); }},
    {"Circle*", [] { Circle(320, 175, 100); }},
    {"OutTextXY*", [] { OutTextXY(100, 5, "text"); }},
    // The overlay's trapped computations, one that ends and one that faults.
    {"RunTrapped*",
     [] {
       volatile double big = kRealMax;
       const bool ended = Trapped([] { gSink = (Real::FromDouble(0.5) * Real(2)).ToDouble(); });
       const bool faulted = !Trapped([&] { gSink = (Real::FromDouble(big) * Real(2)).ToDouble(); });
       EXPECT_TRUE(ended && faulted);
     }},
    {"Rectangle*", [] { Rectangle(5, 5, 600, 300); }},
    {"Ellipse*", [] { Ellipse(320, 175, 0, 360, 120, 60); }},
    {"FloodFill*",
     [] {
       Rectangle(100, 100, 200, 200);
       FloodFill(150, 150, 15);
     }},
    {"PutPixel*", [] { PutPixel(1, 1, 14); }},
    // The frame's drawing over a run, with every part of the overlay on it.
    {"DrawScene*",
     [] {
       gSettings.vectors = {VectorsKind::Both, true};
       gSettings.paths = true;
       const Real dt = kMechanism.dt / Real(4);
       BeginOverlayRun(kMechanism, dt);
       RunTimeMarch(kMechanism, dt, MarchVariant::Animation, [&](Real t, Real step, const KinematicState& s) {
         SetOverlayStep(kMechanism, t, s);
         DrawScene(s.Bx, s.By, s.Ax, s.Ay, s.Xm, s.Ym, kMechanism.R, kMechanism.OA, Real(320), Real(175), t, step,
                   s.Vb, s.Vm, s.Wb, s.Wm, s.Cx, s.Cy, s.Wmn, s.Wmt);
       });
       EndOverlayRun();
       gSettings.vectors = {};
       gSettings.paths = false;
     }},
    {"WillDraw*", [] { WillDraw(10, 10, 300, 200); }},
    // The overlay's kept layer: the key drawn onto it, a path's dot.
    {"BeginKeptDrawing*",
     [] {
       OpenKeptLayer();
       BeginKeptDrawing();
       Line(0, 0, 100, 100);
       EndKeptDrawing(0, 0, 100, 100);
       CloseKeptLayer();
     }},
    {"EndKeptDrawing*",
     [] {
       OpenKeptLayer();
       BeginKeptDrawing();
       EndKeptDrawing(0, 0, 639, 349);
       CloseKeptLayer();
     }},
    {"PutKeptPixel*",
     [] {
       OpenKeptLayer();
       for (int i = 0; i < 10; ++i) {
         gDisplay->now += 20;  // a refresh has come due
         PutKeptPixel(i, i, 12);
       }
       CloseKeptLayer();
     }},
    // The text mirror: text written and drawn, then said, shown and asked for.
    {"Mirror*", MirrorAtWork},
    {"(anonymous namespace)::Mirror*", MirrorAtWork},
    // The page's answers, as the page's units write them (built in here).
    {"AppendJson*",
     [] {
       std::string json;
       AppendJsonString(json, "\"OA\"\n");
       AppendJsonNumber(json, 0.1);
       gSink = static_cast<double>(json.size());
     }},
    {"JsonVerdict*", [] { gSink = static_cast<double>(JsonVerdict("AB must exceed OA").size()); }},
};

// The program's functions of the lists that end it, run by the death test.
const std::set<std::string> kEnds = {"OutputFailed*", "FatalRuntimeError*"};

// Names of the lists that are no program code on the stack at a wait.
const std::set<std::string> kNoProgramCode = {
    // The C and C++ libraries.
    "std::__2::*", "void std::__2::*", "char* std::__2::*", "operator new*", "operator delete*", "printf_core*",
    "fmt_fp*", "pop_arg*", "pad*", "out*", "getint*", "__vfprintf_internal*", "vfprintf*", "fiprintf*",
    "snprintf*", "sn_write*", "__fwritex*", "fwrite*", "fflush*", "__overflow*", "__towrite*", "__stdio_write*",
    "strtox*", "strtod*", "scanexp*", "__shgetc*",
    // A display of its own, whose waits are virtual time, never the page's.
    "(anonymous namespace)::HeadlessBackend::*",
    // What the page calls from its events, with no run's stack below it.
    "(anonymous namespace)::BrowserBackend::DropKeys*",
    "sc_page_key_down*", "sc_printout_*", "sc_page_confirmed_values*", "sc_page_set_pace*",
    "sc_page_set_overlay*", "sc_page_keys*", "sc_page_hold*", "sc_page_read_values*", "sc_check_*", "sc_parse_real*",
    "sc_page_texts*", "sc_page_set_language*", "sc_plot_layout*",
    // The printout's reader and plot layout, for the page's panel and
    // plots: its library links no display at all (the link check of
    // sc_printout_core), nor do the page's units around it.
    "PrintoutReader::*", "HexColour*", "(anonymous namespace)::Plotter::*",
    "(anonymous namespace)::ReportPlots::*", "(anonymous namespace)::Grouper::*", "ReadWholePrinterFile*",
    "(anonymous namespace)::AppendTicks*", "(anonymous namespace)::LegendDone*",
};

std::vector<std::string> ListedNames() {
  std::vector<std::string> names;
  for (const char* list : {"/web/asyncify_remove.txt", "/web/asyncify_remove_program.txt"}) {
    std::ifstream in(std::string(SC_SOURCE_DIR) + list);
    EXPECT_TRUE(in.good()) << list;
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) names.push_back(line);
  }
  return names;
}

std::string TempFolder() {
  char folder[] = "/tmp/asyncify_test.XXXXXX";
  return mkdtemp(folder) != nullptr ? folder : "/tmp";
}

TEST(AsyncifyRemoved, EveryListedNameIsACaseOrNoProgramCode) {
  const std::vector<std::string> names = ListedNames();
  ASSERT_GT(names.size(), 20u);
  for (const std::string& name : names)
    EXPECT_TRUE(kCases.count(name) + kEnds.count(name) + kNoProgramCode.count(name) == 1)
        << name << " is in web/asyncify_remove*.txt but neither a case here nor named as no program code";
  for (const auto& [name, run] : kCases)
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name << " is no longer listed";
}

TEST(AsyncifyRemoved, TheListedFunctionsNeverWait) {
  StartRecording(TempFolder());
  for (const auto& [name, run] : kCases) {
    gDisplay->waits = 0;
    run();
    EXPECT_EQ(gDisplay->waits, 0) << name << " reached a wait of the page";
  }
  // The recording sees the waits there are: a pause, and a page shown at
  // its pace.
  gDisplay->waits = 0;
  Delay(30);
  EXPECT_GT(gDisplay->waits, 0) << "a pause";
  gDisplay->waits = 0;
  SetVisualPage(1);
  EXPECT_GT(gDisplay->waits, 0) << "a new page";
  CloseGraph();
}

// The ends that the lists' functions reach: a fault of the real type and a
// failed output write their report and end, and the page's display ends
// without a wait.
TEST(AsyncifyRemovedDeathTest, TheirEndsDoNotWait) {
  const std::string folder = TempFolder();
  EXPECT_EXIT(
      {
        StartRecording(folder);
        volatile double big = kRealMax;
        gSink = (Real::FromDouble(big) * Real(2)).ToDouble();
      },
      testing::ExitedWithCode(205), "waits at the end: 0\n");
  EXPECT_EXIT(
      {
        StartRecording(folder);
        OutputFailed(folder + "/rows.csv", ENOSPC);
      },
      testing::ExitedWithCode(2), "waits at the end: 0\n");
}

}  // namespace
