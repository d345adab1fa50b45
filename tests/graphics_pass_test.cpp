// One headless pass of the program through its graphics screens, checked on
// the PNG snapshots at the title and at the print question.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "test_support.h"

namespace {

constexpr uint32_t kBlack = 0x000000, kBlue = 0x0000AA, kGreen = 0x00AA00, kLightGrey = 0xAAAAAA;
constexpr uint32_t kLightGreen = 0x55FF55, kLightRed = 0xFF5555, kYellow = 0xFFFF55, kWhite = 0xFFFFFF;

int Count(const Image& im, uint32_t colour, int x1, int y1, int x2, int y2) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += im.At(x, y) == colour;
  return n;
}

TEST(GraphicsPass, TitleAndPrintQuestionSnapshots) {
  const std::string dir = MakeTempDir();
  // Title, the dialog (OA 0.5, AB 1.5, R 0.2, angles 0, AM 0.75, G 0.1, E 1,
  // to t = 2 by 0.1), confirmed; Esc at the print question; the input then
  // ends in the next dialog.
  ProgramRun run;
  run.input = "\n" + DialogKeys({"0.5", "1.5", "0.2", "0", "0", "0.75", "0.1", "1", "2", "0.1"}) + "\x1b";
  run.env = {{"SLIDERCRANK_SNAPSHOTS", dir + "/shots"}};
  const ProgramResult r = RunSlidercrank(run);
  EXPECT_EQ(r.status, 255);

  // The first snapshot is the title at its line read.
  Image title;
  ASSERT_TRUE(ReadPng(dir + "/shots/0001.png", title));
  ASSERT_EQ(title.width, 640);
  ASSERT_EQ(title.height, 350);
  EXPECT_EQ(title.At(0, 0), kWhite);
  EXPECT_EQ(title.At(639, 349), kWhite);
  EXPECT_EQ(title.At(3, 200), kBlue);            // the band
  EXPECT_EQ(title.At(319 - 199, 174), kBlue);    // the ring
  EXPECT_EQ(title.At(319 - 209, 174), kWhite);   // its outer outline
  EXPECT_EQ(title.At(319 - 159, 174), kWhite);   // the middle ellipse's outline
  EXPECT_EQ(title.At(200, 174), kBlue);          // its fill
  EXPECT_GT(Count(title, 0x5555FF, 159, 23, 478, 54), 500);  // "TORVIKAN" in light blue, size 4

  // The print question: the first picture after the title.
  std::string question;
  for (int n = 2; n < 60 && question.empty(); ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "/%04d.png", n);
    if (FileExists(dir + "/shots" + name)) question = dir + "/shots" + name;
  }
  ASSERT_FALSE(question.empty());
  Image q;
  ASSERT_TRUE(ReadPng(question, q));
  // The three question lines in yellow at x = 20, y = 40, 55, 70; the first
  // line has 26 characters, the last 22.
  EXPECT_GT(Count(q, kYellow, 20, 40, 20 + 26 * 8 - 1, 47), 100);
  EXPECT_GT(Count(q, kYellow, 20, 55, 20 + 24 * 8 - 1, 62), 100);
  EXPECT_GT(Count(q, kYellow, 20, 70, 20 + 22 * 8 - 1, 77), 60);
  EXPECT_EQ(Count(q, kYellow, 20 + 26 * 8, 40, 300, 47), 0);
  EXPECT_EQ(Count(q, kYellow, 0, 0, 19, 100), 0);
  // Under it the last frame: title line, axes, marks, value strip.
  EXPECT_GT(Count(q, kLightGreen, 100, 5, 100 + 28 * 16 - 1, 20), 500);
  EXPECT_EQ(q.At(50, 175), kBlue);
  EXPECT_EQ(q.At(589, 175), kBlue);
  EXPECT_EQ(q.At(320, 30), kBlue);
  EXPECT_EQ(q.At(320, 299), kBlue);
  EXPECT_EQ(q.At(323, 175), kLightRed);  // O's mark, radius 3
  EXPECT_GT(Count(q, kGreen, 10, 340, 510, 347), 200);
  // The ground was anchored at t = 2 dt = 0.05, where B is still at x = 2
  // (pixel 520): R = 0.2 puts its line 15 rows under B, OA = 0.5 makes it run
  // from 520 - 102 to 520 + 102.
  EXPECT_EQ(q.At(418, 190), kLightGrey);
  EXPECT_EQ(q.At(622, 190), kLightGrey);
  EXPECT_EQ(q.At(417, 190), kBlack);
  EXPECT_EQ(q.At(623, 190), kBlack);
  // At t = 2 the crank has turned by E t^2 / 2 = 2 rad: A at 0.5 (cos 2, sin 2),
  // B on the guide AB from it, the wheel of radius 20 about B.
  const double ax = 0.5 * std::cos(2.0), ay = 0.5 * std::sin(2.0);
  const int xb = static_cast<int>(std::lround(320 + 100 * (ax + std::sqrt(1.5 * 1.5 - ay * ay))));
  EXPECT_GT(Count(q, kYellow, xb + 20 - 4, 170, xb + 20 + 4, 180), 0) << "B near " << xb;
  EXPECT_GT(Count(q, kYellow, xb - 20 - 4, 170, xb - 20 + 4, 180), 0) << "B near " << xb;
  EXPECT_EQ(Count(q, kYellow, 0, 101, 639, 339), Count(q, kYellow, xb - 30, 101, xb + 30, 339));
}

TEST(GraphicsPass, WithoutGraphicsTheTitleStopsWithTheSurfacesMessage) {
  const std::string dir = MakeTempDir();
  ProgramRun run;
  run.input = "\n";
  // A window that cannot open leaves the display without graphics.
  run.env = {{"SLIDERCRANK_VIDEO", "window"}, {"SDL_VIDEODRIVER", "no-such-driver"}, {"SLIDERCRANK_TRACE", dir + "/trace"}};
  const ProgramResult r = RunSlidercrank(run);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "BGI Error: Graphics not initialized (use InitGraph)\r\n");
  // The opening fails; the title's first pause passes; its first pixel stops it.
  const std::string trace = ReadFile(dir + "/trace");
  EXPECT_NE(trace.find("0 graph fail\n0 pause 90\n90 exit 1\n"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("graph open"), std::string::npos) << trace;
}

}  // namespace
