// The program end to end, headless: key scripts in, screens, trace and exit
// status out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/real.h"
#include "test_support.h"

namespace {

const std::vector<std::string> kValues = {"1", "2", "0.2", "0.5", "-0.2", "1.5", "0.1", "1", "0.5", "0.1"};

std::string Line(const std::string& text, int row) {  // 1-based row of a snapshot .txt
  size_t pos = 0;
  for (int r = 1; r < row; ++r) pos = text.find('\n', pos) + 1;
  return text.substr(pos, text.find('\n', pos) - pos);
}

TEST(Program, DialogScreenAndItsPlatformEvents) {
  std::string dir = MakeTempDir();
  // Title, the dialog, then the input ends at the print question.
  ProgramResult r = RunSlidercrank({"\n" + DialogKeys(kValues), {{"SLIDERCRANK_SNAPSHOTS", dir + "/shots"},
                                                                  {"SLIDERCRANK_TRACE", dir + "/trace"}}});
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.out, "^C\r\n");
  // The snapshot at the confirmation key read: the ten line reads come first.
  std::string trace = ReadFile(dir + "/trace");
  // After the first line: pause 2000, then clear, tone 1000 and pause 300 at
  // one time, then notone.
  const std::vector<TraceLine> lines = TraceLines(trace);
  size_t at = 1;
  auto isBeep = [&](size_t i) {
    return lines[i].event == "pause 2000" && lines[i + 1].event == "clear" && lines[i + 2].event == "tone 1000" &&
           lines[i + 3].event == "pause 300" && lines[i + 4].event == "notone" &&
           lines[i + 2].time == lines[i + 1].time && lines[i + 3].time == lines[i + 1].time;
  };
  while (at + 4 < lines.size() && !isBeep(at)) ++at;
  ASSERT_LT(at + 4, lines.size()) << trace;
  // Virtual time moves by the pauses alone.
  EXPECT_EQ(lines[at + 1].time, lines[at].time + 2000);
  EXPECT_EQ(lines[at + 4].time, lines[at + 1].time + 300);
  EXPECT_NE(trace.find(" line 1.5\n"), std::string::npos);
  EXPECT_NE(trace.find(" key 13\n"), std::string::npos);
  EXPECT_TRUE(trace.ends_with(" exit 255\n")) << trace;

  // Find the text snapshot that shows the confirmation line.
  std::string shot;
  for (int n = 1; n < 40 && shot.empty(); ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "/%04d", n);
    std::string text = ReadFile(dir + "/shots" + name + ".txt");
    if (Line(text, 16) == "ВСЕ ВЕРНО ? , ДА-<ENTER>,НЕТ-<ESC>") {
      shot = dir + "/shots" + name;
    }
  }
  ASSERT_FALSE(shot.empty());
  std::string text = ReadFile(shot + ".txt"), attr = ReadFile(shot + ".attr");
  EXPECT_EQ(Line(text, 1), "      ПРОГРАММА ДЛЯ РАСЧЕТА ХАРАКТЕРИСТИК КРИВОШИПНО-ШАТУННОГО МЕХАНИЗМА.");
  EXPECT_EQ(Line(text, 5), "Длину стержня OA, OA=1");
  EXPECT_EQ(Line(text, 14), "Шаг изменения времени дельтаt, dt=0.1");
  EXPECT_EQ(Line(attr, 1).substr(6, 3), "DDD");
  EXPECT_EQ(Line(attr, 3).substr(0, 2), "CC");
  EXPECT_EQ(Line(attr, 5).substr(0, 22), "AAAAAAAAAAAAAAAAADDDDE");
  EXPECT_EQ(Line(attr, 16).substr(0, 2), "DD");
  EXPECT_EQ(Line(attr, 1).size(), 80u);
}

TEST(Program, MalformedNumberIsFault106) {
  ProgramResult r = RunSlidercrank({"\n1\n1,5\n", {}});
  EXPECT_EQ(r.status, 106);
  EXPECT_EQ(MaskedLocations(r.out), "Runtime error 106 at SSSS:OOOO.\r\n") << r.out;
  // The same statement fails at the same place every time.
  EXPECT_EQ(RunSlidercrank({"\n1\n1,5\n", {}}).out, r.out);
}

TEST(Program, CtrlBreakAndEndOfInputEndWith255) {
  for (const char* keys : {"\n1\n2\x03", "\n1\n", "", "\n1\n2\n0.2\n0.5\n-0.2\n1.5\n0.1\n1\n0.5\n0.1\n\x03"}) {
    ProgramResult r = RunSlidercrank({keys, {}});
    EXPECT_EQ(r.status, 255) << keys;
    EXPECT_EQ(r.out, "^C\r\n") << keys;
  }
}

TEST(Program, MalformedSettingsEndWithStatus2BeforeAnythingElse) {
  std::string dir = MakeTempDir();
  WriteFile(dir + "/plain", "x");
  const std::vector<std::pair<std::string, std::string>> settings = {{"SLIDERCRANK_VIDEO", "vga"},
                                                                      {"SLIDERCRANK_TRACE", ""},
                                                                      {"SLIDERCRANK_SNAPSHOTS", dir + "/plain"},
                                                                      {"SLIDERCRANK_FRAMES", "/proc/no/such/dir"},
                                                                      {"SLIDERCRANK_SCALE", "0"},
                                                                      {"SLIDERCRANK_FULLSCREEN", "yes"},
                                                                      {"SLIDERCRANK_PACE", "0,5"},
                                                                      {"SLIDERCRANK_VECTORS", "arrows"},
                                                                      {"SLIDERCRANK_PATHS", "1"}};
  for (const auto& [name, value] : settings) {
    ProgramResult r = RunSlidercrank({"\n", {{name, value}, {"SLIDERCRANK_PRINTER", dir + "/lpt"}}});
    EXPECT_EQ(r.status, 2) << name;
    EXPECT_EQ(r.out, "") << name;
    EXPECT_NE(r.err.find(name), std::string::npos) << r.err;
    EXPECT_FALSE(FileExists(dir + "/lpt")) << name;
  }
}

}  // namespace

namespace {

// Event names of a trace, without their times.
std::vector<std::string> Events(const std::string& trace) {
  std::vector<std::string> events;
  size_t pos = 0;
  while (pos < trace.size()) {
    size_t end = trace.find('\n', pos);
    std::string line = trace.substr(pos, end - pos);
    events.push_back(line.substr(line.find(' ') + 1));
    pos = end + 1;
  }
  return events;
}

// The events from the first one starting with `from` up to the first one
// starting with `to` after it, both included.
std::vector<std::string> Between(const std::vector<std::string>& events, const std::string& from,
                                 const std::string& to, size_t start = 0) {
  std::vector<std::string> out;
  size_t i = start;
  while (i < events.size() && !events[i].starts_with(from)) ++i;
  for (; i < events.size(); ++i) {
    out.push_back(events[i]);
    if (out.size() > 1 && events[i].starts_with(to)) break;
  }
  return out;
}

TEST(Program, MainLoopPaths) {
  const std::string dialog = DialogKeys(kValues);
  struct Case {
    const char* name;
    std::string keys;        // after the title's line
    int status;
    int dialogs;             // passes begun (2000 ms pauses)
    int prints;              // print statements
    bool finalQuestion;
  };
  const Case cases[] = {
      {"Esc declines the printout", dialog + "\x1b", 255, 2, 0, false},
      {"a letter declines it", dialog + "n", 255, 2, 0, false},
      {"a function key at the confirmation answers the print question", dialog.substr(0, dialog.size() - 1) +
                                                                             std::string("\0\x3b", 2),
       255, 2, 0, false},
      {"Enter prints, Esc ends", dialog + "\r\x1b", 1, 1, 7 * 5 + 6, true},
      {"Enter prints, a letter works again", dialog + "\ry", 255, 2, 7 * 5 + 6, true},
  };
  for (const Case& c : cases) {
    std::string dir = MakeTempDir();
    ProgramResult r = RunSlidercrank(
        {"\n" + c.keys, {{"SLIDERCRANK_TRACE", dir + "/trace"}, {"SLIDERCRANK_PRINTER", dir + "/lpt"}}});
    EXPECT_EQ(r.status, c.status) << c.name;
    std::vector<std::string> events = Events(ReadFile(dir + "/trace"));
    int dialogs = 0, prints = 0;
    for (const auto& e : events) dialogs += e == "pause 2000", prints += e.starts_with("print ");
    EXPECT_EQ(dialogs, c.dialogs) << c.name;
    EXPECT_EQ(prints, c.prints) << c.name;
    EXPECT_EQ(FileExists(dir + "/lpt") && !ReadFile(dir + "/lpt").empty(), c.prints > 0) << c.name;
    // After the title the blank text screen stays for the dialog's pause.
    EXPECT_EQ(Between(events, "graph close", "clear"),
              (std::vector<std::string>{"graph close", "pause 2000", "clear"}))
        << c.name;
    // The final question: cleared screen, beep, one key.
    size_t lastPrint = 0;
    for (size_t i = 0; i < events.size(); ++i)
      if (events[i].starts_with("print ")) lastPrint = i;
    std::vector<std::string> tail = Between(events, "print 80", "key", lastPrint);
    if (c.finalQuestion) {
      EXPECT_EQ(tail, (std::vector<std::string>{"print 80", "clear", "tone 1000", "pause 300", "notone",
                                                 c.status == 1 ? "key 27" : "key 121"}))
          << c.name;
    } else {
      EXPECT_TRUE(tail.empty()) << c.name;
    }
  }
}

}  // namespace

namespace {

// The times of the `show` events of a trace.
std::vector<long> ShowTimes(const std::string& trace) {
  std::vector<long> times;
  for (const TraceLine& line : TraceLines(trace))
    if (line.event == "show 0" || line.event == "show 1") times.push_back(line.time);
  return times;
}

TEST(Program, PaceSettingHoldsEachShownPageInVirtualTime) {
  // dt = 0.1: the animation steps by 0.025, 21 frames.
  const std::string keys = "\n" + DialogKeys(kValues) + "\x1b";
  auto run = [&](const char* pace) {
    std::string dir = MakeTempDir();
    std::vector<std::pair<std::string, std::string>> env = {{"SLIDERCRANK_TRACE", dir + "/trace"},
                                                            {"SLIDERCRANK_PRINTER", dir + "/lpt"}};
    if (pace != nullptr) env.push_back({"SLIDERCRANK_PACE", pace});
    ProgramResult r = RunSlidercrank({keys, env});
    EXPECT_EQ(r.status, 255) << (pace ? pace : "no pace");
    return ReadFile(dir + "/trace");
  };
  const std::string plain = run(nullptr);
  const std::vector<long> base = ShowTimes(plain);
  ASSERT_GE(base.size(), 20u);
  for (size_t i = 1; i < base.size(); ++i) EXPECT_EQ(base[i], base[0]) << "without the setting time stands still";

  struct Case {
    const char* pace;
    double holdMs;  // between one show and the next
  };
  for (const Case& c : {Case{"realtime", 25}, Case{"25", 40}, Case{"refresh", 1000.0 / 60}, Case{"2", 500}}) {
    const std::string trace = run(c.pace);
    const std::vector<long> times = ShowTimes(trace);
    ASSERT_EQ(times.size(), base.size()) << c.pace;
    EXPECT_EQ(times[0], base[0]) << c.pace << ": the pacing starts with the first page shown";
    for (size_t i = 1; i < times.size(); ++i) {
      // Whole milliseconds on the clock, fractions carried over.
      const double expected = static_cast<double>(base[0]) + c.holdMs * static_cast<double>(i);
      EXPECT_NEAR(static_cast<double>(times[i]), expected, 1.0) << c.pace << " show " << i;
    }
    // The beep and the question follow the last page's hold.
    const std::vector<TraceLine> lines = TraceLines(trace);
    size_t tone = 1;
    while (tone < lines.size() && !(lines[tone].event == "tone 1000" &&
                                    (lines[tone - 1].event == "show 0" || lines[tone - 1].event == "show 1")))
      ++tone;
    ASSERT_LT(tone, lines.size()) << c.pace;
    EXPECT_NEAR(static_cast<double>(lines[tone].time), static_cast<double>(times.back()) + c.holdMs, 1.0) << c.pace;
  }
}

// With the pace given, the headless clock moves by the pauses and the page
// holds alone: every line of the trace is at the exact sum of those before
// it, rounded down to the millisecond, through long animations and several
// passes (each page counted from the first of its animation, not summed).
TEST(Program, EveryTraceTimeIsTheExactTimeRoundedDown) {
  __extension__ typedef __int128 Wide;
  constexpr Wide kUnit = Wide{3} << 60;  // per ms: thirds of refreshes, binary fractions of steps
  struct Case {
    const char* pace;
    std::vector<std::string> values;
  };
  auto values = [](const char* tEnd, const char* dt) {
    std::vector<std::string> v = kValues;
    v[8] = tEnd;
    v[9] = dt;
    return v;
  };
  const Case cases[] = {
      {"refresh", values("3.7", "0.01")},  // 1480 pages an animation
      {"realtime", values("3.7", "0.05")},  // a step shorter than a refresh: one refresh
      {"realtime", values("10", "0.3")},    // 0.075 s, no short binary fraction
      {"realtime", values("10", "0.07")},
  };
  for (const Case& c : cases) {
    const std::string dir = MakeTempDir();
    std::string keys = "\n";
    for (int pass = 0; pass < 3; ++pass) keys += DialogKeys(c.values) + "\x1b";  // no printout
    ProgramResult r = RunSlidercrank(
        {keys, {{"SLIDERCRANK_TRACE", dir + "/trace"}, {"SLIDERCRANK_PRINTER", "/dev/null"}, {"SLIDERCRANK_PACE", c.pace}}});
    EXPECT_EQ(r.status, 255) << c.pace;
    // The hold in units: one refresh, or the step (dt / 4 as a real) as seconds, at least a refresh.
    Wide hold = kUnit * 50 / 3;
    if (std::string(c.pace) == "realtime") {
      const double step = (Real::FromDouble(std::stod(c.values[9])) / Real(4)).ToDouble();
      int e;
      const auto m = static_cast<Wide>(std::ldexp(std::frexp(step, &e), 53));  // step = m 2^(e - 53)
      hold = std::max(hold, m * 1000 * kUnit / (Wide{1} << (53 - e)));
    }
    Wide clock = 0;
    int shows = 0;
    for (const TraceLine& line : TraceLines(ReadFile(dir + "/trace"))) {
      ASSERT_EQ(line.time, static_cast<long>(clock / kUnit)) << c.pace << " " << c.values[9] << ": " << line.event;
      if (line.event.starts_with("pause ")) clock += std::stol(line.event.substr(6)) * kUnit;
      if (line.event.starts_with("show ")) clock += hold, ++shows;
    }
    EXPECT_GT(shows, 3 * 100) << c.pace;
  }
}

}  // namespace
