// The program end to end, headless: key scripts in, screens, trace and exit
// status out.
#include <gtest/gtest.h>

#include <regex>
#include <string>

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
  std::smatch m;
  ASSERT_TRUE(std::regex_search(trace, m, std::regex("\n(\\d+) pause 2000\n(\\d+) clear\n\\2 tone 1000\n\\2 pause 300\n(\\d+) notone\n")))
      << trace;
  // Virtual time moves by the pauses alone.
  EXPECT_EQ(std::stoi(m[2]), std::stoi(m[1]) + 2000);
  EXPECT_EQ(std::stoi(m[3]), std::stoi(m[2]) + 300);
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
  EXPECT_TRUE(std::regex_match(r.out, std::regex("Runtime error 106 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n"))) << r.out;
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
                                                                      {"SLIDERCRANK_FRAMES", "/proc/no/such/dir"}};
  for (const auto& [name, value] : settings) {
    ProgramResult r = RunSlidercrank({"\n", {{name, value}, {"SLIDERCRANK_PRINTER", dir + "/lpt"}}});
    EXPECT_EQ(r.status, 2) << name;
    EXPECT_EQ(r.out, "") << name;
    EXPECT_NE(r.err.find(name), std::string::npos) << r.err;
    EXPECT_FALSE(FileExists(dir + "/lpt")) << name;
  }
}

}  // namespace
