// The printed report: its bytes against fixtures written from the layout,
// the print statements it goes out in, and appending to the printer file.
#include "platform_support.h"
#include "report/report.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <regex>
#include <string>

#include "platform/backends/backend.h"
#include "platform/console.h"
#include "platform/printer.h"
#include "platform/settings.h"
#include "platform/outputs/trace.h"
#include "test_support.h"

namespace {

// SC_SOURCE_DIR makes the path independent of the working directory, which one test below changes.
// ReadFile gives an empty string for a file it cannot open, so a wrong name shows as a mismatch
// against a report that holds text.
std::string Fixture(const std::string& name) { return ReadFile(std::string(SC_SOURCE_DIR) + "/tests/fixtures/" + name); }

// Two blocks, t = 1 and t = 2: with fi1o = fi2o = 0 and E = 2 the crank is at
// 1 and 4 rad; the values of the fixture were worked out from the formulas.
MechanismParams ShortRun() {
  MechanismParams p;
  p.OA = Real(1);
  p.AB = Real(2);
  p.R = Real::FromDouble(0.2);
  p.fi1o = Real(0);
  p.fi2o = Real(0);
  p.AM = Real(1);
  p.G = Real::FromDouble(0.3);
  p.E = Real(2);
  p.tEnd = Real(2);
  p.dt = Real(1);
  return p;
}

// Each test gets a directory of its own, and the printer file in it does not exist until the test
// writes or prints to it. Tests that need another printer or a trace change gSettings before they
// call OpenPrinter or OpenTrace.
class ReportTest : public testing::Test {
 protected:
  void SetUp() override {
    StartHeadlessForTest("");
    dir_ = MakeTempDir();
    path_ = dir_ + "/printer";
    gSettings.printer = path_;
  }
  // gSettings is shared by the whole test process, so a printer or trace path left in it would
  // reach the next test.
  void TearDown() override { gSettings = Settings{}; }

  std::string dir_;
  std::string path_;
};

TEST_F(ReportTest, ShortRunMatchesTheLayoutByteForByte) {
  OpenPrinter();
  // A colour other than 15, so that the last check can only pass if the report itself changed it.
  TextColor(7);
  RunReport(ShortRun());
  EXPECT_EQ(ReadFile(path_), Fixture("report_short.prn"));
  EXPECT_EQ(CurrentTextColor(), 15);
}

TEST_F(ReportTest, RunWithEveryStepSkippedPrintsTheLegendAlone) {
  MechanismParams still = ShortRun();
  still.E = Real(0);
  MechanismParams early = ShortRun();
  // The first block would be at t = dt = 1, which already lies past an end time of 0.
  early.tEnd = Real(0);
  for (const MechanismParams& p : {still, early}) {
    // Reports append, so the second round needs the first one's file gone. In the first round
    // there is nothing to remove and the failed call does no harm.
    unlink(path_.c_str());
    OpenPrinter();
    RunReport(p);
    EXPECT_EQ(ReadFile(path_), Fixture("report_legend.prn"));
  }
}

TEST_F(ReportTest, ReportsAppendToWhatThePrinterFileHolds) {
  // This text has to survive the first OpenPrinter and both reports the second one; an open that
  // truncated would leave only the last legend.
  WriteFile(path_, "earlier\r\n");
  OpenPrinter();
  RunReport(ShortRun());
  RunReport(ShortRun());
  OpenPrinter();  // as at the start of the next process
  PrintLegend();
  EXPECT_EQ(ReadFile(path_),
            "earlier\r\n" + Fixture("report_short.prn") + Fixture("report_short.prn") + Fixture("report_legend.prn"));
}

TEST_F(ReportTest, WithoutASettingThePrinterIsLpt1PrnInTheCurrentDirectory) {
  gSettings.printer.clear();
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  // The working directory belongs to the whole process, so it is put back before the comparison,
  // which reads the file by its full path.
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  OpenPrinter();
  PrintLegend();
  ASSERT_EQ(chdir(here), 0);
  EXPECT_EQ(ReadFile(dir_ + "/LPT1.PRN"), Fixture("report_legend.prn"));
}

TEST_F(ReportTest, OneTracedPrintStatementPerPartOfABlockAndPerLegendLine) {
  gSettings.trace = dir_ + "/trace";
  OpenTrace();
  OpenPrinter();
  MechanismParams p = ShortRun();
  p.tEnd = Real(1);  // the block of t = 1 only
  RunReport(p);
  // Closed before the file is read back, so that the comparison sees the complete trace.
  CloseTrace();
  std::string trace = ReadFile(dir_ + "/trace");
  std::string prints;
  // Captures the byte count of each print line; joined in order, the counts show both the number
  // of statements and the size of each.
  std::regex line("\\d+ print (\\d+)\n");
  for (auto it = std::sregex_iterator(trace.begin(), trace.end(), line); it != std::sregex_iterator(); ++it) {
    prints += (*it)[1].str() + " ";
  }
  // Separator 70 + 2; "t=1.00 ... E2=1.14" 49; " Xm=1.54 Ym=0.84" 16 + 2; lines 3 to 6
  // with their line ends; then the legend lines of 77, 78, 62, 64, 39 and 78 bytes and line ends.
  EXPECT_EQ(prints, "72 49 18 65 58 55 62 79 80 64 66 41 80 ");
}

TEST_F(ReportTest, LongLinesReachThePrinterWhole) {
  // Values of 24 characters make statements longer than the channel's 128 bytes.
  KinematicState s{};
  const Real big = Real::FromDouble(1.5e20);
  using K = KinematicState;
  // Pointers to members let one loop fill all the printed fields. As they share one value, this
  // test checks labels, order and length, not which field stands behind which label.
  for (Real K::*f : {&K::fi1, &K::fi2, &K::w1, &K::w2, &K::E2, &K::Xm, &K::Ym, &K::Vmx, &K::Vmy, &K::Vm, &K::Vb,
                     &K::Wmx, &K::Wmy, &K::Wm, &K::Wb, &K::Wmn, &K::Wmt, &K::ROm, &K::Vcx1, &K::Vcy1, &K::Src,
                     &K::Vrc, &K::Wrc, &K::Vcx, &K::Vcy, &K::Vc, &K::Wcor, &K::Wcx, &K::Wcy, &K::Wc, &K::Wcx1,
                     &K::Wcy1}) {
    s.*f = big;
  }
  const std::string v = "150000000000000000000.00";
  OpenPrinter();
  // The negated time adds a sign to one value. The line that starts with Wb shows the sizes: six
  // values of 24 characters, 30 of labels and 2 of line end make 176 bytes.
  PrintStepBlock(-big, s);
  std::string expected = std::string(70, '-') + "\r\n" + "t=-" + v + " fi1=" + v + " fi2=" + v + " w1=" + v +
                         " w2=" + v + " E2=" + v + " Xm=" + v + " Ym=" + v + "\r\n" + "Vmx=" + v + " Vmy=" + v +
                         " Vm=" + v + " Vb=" + v + " Wmx=" + v + " Wmy=" + v + " Wm=" + v + "\r\n" + "Wb=" + v +
                         " Wmn=" + v + " Wmt=" + v + " ROm=" + v + " Vcx1=" + v + " Vcy1=" + v + "\r\n" + "Src=" +
                         v + " Vrc=" + v + " Wrc=" + v + " Vcx=" + v + " Vcy=" + v + " Vc=" + v + "\r\n" + "Wcor=" +
                         v + " Wcx=" + v + " Wcy=" + v + " Wc=" + v + " Wcx1=" + v + " Wcy1=" + v + "\r\n";
  EXPECT_EQ(ReadFile(path_), expected);
}

TEST_F(ReportTest, SliderPointRunsToItsEndWithNoNormalAcceleration) {
  MechanismParams p = ShortRun();
  p.AM = p.AB;
  p.tEnd = Real(20);
  p.dt = Real::FromDouble(0.01);
  OpenPrinter();
  RunReport(p);
  std::string text = ReadFile(path_);
  // The leading line end and "Wb=" tie a match to the fourth line of a block. The Wmn group admits
  // a minus sign, so "-0.00" is still counted and then fails the comparison with "0.00".
  std::regex line4("\r\nWb=-?\\d+\\.\\d\\d Wmn=([-0-9.]+) Wmt=-?\\d+\\.\\d\\d ROm=([0-9.]+) ");
  int blocks = 0, straight = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), line4); it != std::sregex_iterator(); ++it) {
    ++blocks;
    EXPECT_EQ((*it)[1].str(), "0.00");
    if ((*it)[2].str() == "170141183460000000000000000000000000000.00") ++straight;
  }
  // 20 / 0.01 = 2000 steps, so no step was skipped and none was lost at the end, although 0.01 has
  // no exact binary form.
  EXPECT_EQ(blocks, 2000);
  EXPECT_GT(straight, 0);
  EXPECT_TRUE(text.ends_with(Fixture("report_legend.prn")));
}

// The whole program, headless: title, dialog, animation, Enter at the print
// question, the report, Esc at the final question.
std::string WholePass(const std::vector<std::string>& values) { return DialogKeys(values) + "\n"; }

// The values of ShortRun in the order the dialog takes them: OA, AB, R, fi1o, fi2o, AM, G, E,
// tEnd, dt. The tests below change single entries by index, so 7 is E, 8 is tEnd and 9 is dt.
const std::vector<std::string> kShortRun = {"1", "2", "0.2", "0", "0", "1", "0.3", "2", "2", "1"};

TEST(ReportProgram, PassWithPrintoutWritesTheReportAndEndsWith1) {
  std::string dir = MakeTempDir();
  ProgramResult r = RunSlidercrank({"\n" + WholePass(kShortRun) + "\x1b", {}, dir});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(ReadFile(dir + "/LPT1.PRN"), Fixture("report_short.prn"));
}

TEST(ReportProgram, TwoPassesAppendTwoReports) {
  std::string dir = MakeTempDir();
  std::string printer = dir + "/printer.prn";
  std::vector<std::string> still = kShortRun;
  still[7] = "0";  // E = 0: every step skipped
  // The space between the passes answers the final question with another pass, where Esc would end
  // the program.
  ProgramResult r = RunSlidercrank(
      {"\n" + WholePass(kShortRun) + " " + WholePass(still) + "\x1b", {{"SLIDERCRANK_PRINTER", printer}}, dir});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(ReadFile(printer), Fixture("report_short.prn") + Fixture("report_legend.prn"));
  EXPECT_FALSE(FileExists(dir + "/LPT1.PRN"));
}

TEST(ReportProgram, ArithmeticFaultsEndTheProgramWithTheirCodes) {
  struct Fault {
    std::vector<std::string> values;
    int code;
  };
  std::vector<std::string> rodOfLengthZero = kShortRun, hugeAcceleration = kShortRun;
  // A negative OA stays below AB even when AB is 0, and AM = 0 keeps M within a rod of that
  // length.
  rodOfLengthZero[0] = "-1";  // OA < AB = 0
  rodOfLengthZero[1] = "0";
  rodOfLengthZero[5] = "0";
  hugeAcceleration[7] = "1e30";
  for (const Fault& f : {Fault{rodOfLengthZero, 200}, Fault{hugeAcceleration, 205}}) {
    ProgramResult r = RunSlidercrank({"\n" + WholePass(f.values) + "\x1b", {}, ""});
    EXPECT_EQ(r.status, f.code);
    // regex_match has to cover the whole output, so the message must be all that the program wrote
    // to standard output. The address may be any two groups of four hex digits.
    EXPECT_TRUE(std::regex_match(r.out, std::regex("Runtime error " + std::to_string(f.code) +
                                                   " at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n")))
        << r.out;
  }
}

// The run of SliderPointRunsToItsEndWithNoNormalAcceleration typed through the dialog, so the
// animation has to get through the same 2000 steps before the report does.
TEST(ReportProgram, SliderPointRunsThroughAnimationAndReport) {
  std::string dir = MakeTempDir();
  std::vector<std::string> slider = kShortRun;
  slider[5] = "2";  // AM = AB
  slider[8] = "20";
  slider[9] = "0.01";
  ProgramResult r = RunSlidercrank({"\n" + WholePass(slider) + "\x1b", {}, dir});
  EXPECT_EQ(r.status, 1);
  std::string text = ReadFile(dir + "/LPT1.PRN");
  std::regex wmn(" Wmn=([-0-9.]+) ");
  int blocks = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), wmn); it != std::sregex_iterator(); ++it) {
    ++blocks;
    EXPECT_EQ((*it)[1].str(), "0.00");
  }
  EXPECT_EQ(blocks, 2000);
}

}  // namespace
