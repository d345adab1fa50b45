// Animation runs as GIF files: frames, size, stretch, changed rectangles,
// delays and the failures of a file that cannot be written.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/graph.h"
#include "platform/pace.h"
#include "platform/screen.h"
#include "platform/outputs/gif.h"
#include "platform/settings.h"
#include "platform_support.h"
#include "test_support.h"

namespace {

struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

// A GIF read back: every frame composed onto the canvas, as RGB.
struct Gif {
  int width = 0, height = 0;
  bool loopsForever = false;
  std::vector<Rect> rects;
  std::vector<int> delays;                // hundredths
  std::vector<std::vector<uint8_t>> indexes;  // the canvas after each frame, palette numbers
  std::vector<uint32_t> palette;          // 0xRRGGBB
  uint32_t Rgb(size_t frame, int x, int y) const { return palette[indexes[frame][y * width + x]]; }
};

bool IsLoopExtension(const ExtensionBlock* blocks, int count) {
  for (int i = 0; i + 1 < count; ++i) {
    if (blocks[i].Function == APPLICATION_EXT_FUNC_CODE && blocks[i].ByteCount == 11 &&
        std::memcmp(blocks[i].Bytes, "NETSCAPE2.0", 11) == 0 && blocks[i + 1].ByteCount == 3 &&
        blocks[i + 1].Bytes[0] == 1 && blocks[i + 1].Bytes[1] == 0 && blocks[i + 1].Bytes[2] == 0)
      return true;
  }
  return false;
}

::testing::AssertionResult ReadGif(const std::string& path, Gif& out) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr) return ::testing::AssertionFailure() << path << ": " << GifErrorString(error);
  if (DGifSlurp(gif) != GIF_OK) {
    std::string why = GifErrorString(gif->Error);
    DGifCloseFile(gif, &error);
    return ::testing::AssertionFailure() << path << ": " << why;
  }
  out = Gif{};
  out.width = gif->SWidth;
  out.height = gif->SHeight;
  for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
    const GifColorType& c = gif->SColorMap->Colors[i];
    out.palette.push_back((uint32_t{c.Red} << 16) | (uint32_t{c.Green} << 8) | c.Blue);
  }
  std::vector<uint8_t> canvas(static_cast<size_t>(out.width) * out.height, 0);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    const GifImageDesc& d = image.ImageDesc;
    out.loopsForever = out.loopsForever || IsLoopExtension(image.ExtensionBlocks, image.ExtensionBlockCount);
    GraphicsControlBlock gcb{};
    DGifSavedExtensionToGCB(gif, i, &gcb);
    EXPECT_EQ(gcb.DisposalMode, DISPOSE_DO_NOT);
    EXPECT_EQ(gcb.TransparentColor, NO_TRANSPARENT_COLOR);
    EXPECT_EQ(d.ColorMap, nullptr);
    out.delays.push_back(gcb.DelayTime);
    out.rects.push_back({d.Left, d.Top, d.Width, d.Height});
    for (int y = 0; y < d.Height; ++y)
      for (int x = 0; x < d.Width; ++x)
        canvas[static_cast<size_t>(d.Top + y) * out.width + d.Left + x] = image.RasterBits[y * d.Width + x];
    out.indexes.push_back(canvas);
  }
  DGifCloseFile(gif, &error);
  return ::testing::AssertionSuccess();
}

// The GIF files in a folder, by name.
std::vector<std::string> GifFiles(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().extension() == ".gif") out.push_back(entry.path().string());
  std::sort(out.begin(), out.end());
  return out;
}

std::string RunFile(const std::string& dir, int n) {
  char name[32];
  std::snprintf(name, sizeof name, "/animation-%03d.gif", n);
  return dir + name;
}

TEST(GifStretch, EveryPageRowShowsOnceOrTwiceInOrder) {
  std::vector<int> times(kScreenHeight, 0);
  int previous = 0;
  for (int y = 0; y < kGifHeight; ++y) {
    const int row = StretchedRow(y);
    ASSERT_GE(row, previous);
    ASSERT_LT(row, kScreenHeight);
    ++times[row];
    previous = row;
  }
  for (int row = 0; row < kScreenHeight; ++row) EXPECT_TRUE(times[row] == 1 || times[row] == 2) << row;
  EXPECT_EQ(StretchedRow(0), 0);
  EXPECT_EQ(StretchedRow(kGifHeight - 1), kScreenHeight - 1);
}

class GifRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir();
    StartHeadlessForTest("");
    gSettings.gif = dir_;
  }
  void TearDown() override {
    CloseGraph();
    gSettings.gif.clear();
  }
  static void Open() {
    int driver = 0, mode = 0;
    InitGraph(driver, mode, "");
  }
  // The one file of the runs so far, read back.
  ::testing::AssertionResult ReadTheRun(Gif& gif) const {
    const std::vector<std::string> files = GifFiles(dir_);
    if (files.size() != 1) return ::testing::AssertionFailure() << files.size() << " files";
    return ReadGif(files[0], gif);
  }
  std::string dir_;
};

// A surface opening that shows no page (the title screen) writes no file.
// (The numbers count the runs of the process; the program test sees them
// from 001.)
TEST_F(GifRun, OnlyOpeningsThatShowPagesAreRunsEachFrameTheChangedRectangle) {
  gSettings.pace = {PaceKind::Fps, 25, true};  // each page its own frame
  Open();
  PutPixel(5, 5, 9);
  CloseGraph();
  EXPECT_TRUE(GifFiles(dir_).empty());

  Open();
  SetActivePage(1);
  Bar(100, 50, 199, 59);
  SetVisualPage(1);  // frame 1: the whole picture
  SetActivePage(0);
  PutPixel(10, 20, 4);
  PutPixel(30, 21, 4);
  SetVisualPage(0);  // frame 2: page 0 holds only the two pixels
  SetVisualPage(0);  // frame 3: shown again, unchanged
  SetActivePage(0);
  PutPixel(639, 349, 12);  // drawn on the shown page, not shown anew
  CloseGraph();
  const std::vector<std::string> files = GifFiles(dir_);
  ASSERT_EQ(files.size(), 1u);

  Gif gif;
  ASSERT_TRUE(ReadGif(files[0], gif));
  EXPECT_EQ(gif.width, 640);
  EXPECT_EQ(gif.height, 480);
  EXPECT_TRUE(gif.loopsForever);
  ASSERT_EQ(gif.rects.size(), 3u);
  // Output rows showing page rows 20 and 21, and 50 to 59.
  auto firstRow = [](int row) {
    int y = 0;
    while (StretchedRow(y) < row) ++y;
    return y;
  };
  EXPECT_EQ(gif.rects[0], (Rect{0, 0, 640, 480}));
  // Frame 2 differs from frame 1 by the bar (gone) and the two pixels.
  EXPECT_EQ(gif.rects[1], (Rect{10, firstRow(20), 199 - 10 + 1, firstRow(60) - firstRow(20)}));
  EXPECT_EQ(gif.rects[2], (Rect{0, 0, 1, 1}));
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const int row = StretchedRow(y);
      const uint8_t bar = (x >= 100 && x <= 199 && row >= 50 && row <= 59) ? 15 : 0;
      const uint8_t dots = ((x == 10 && row == 20) || (x == 30 && row == 21)) ? 4 : 0;
      ASSERT_EQ(gif.indexes[0][y * 640 + x], bar) << x << "," << y;
      ASSERT_EQ(gif.indexes[1][y * 640 + x], dots) << x << "," << y;
      ASSERT_EQ(gif.indexes[2][y * 640 + x], dots) << x << "," << y;
    }
  }
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(gif.palette[i], (uint32_t{kPaletteRgb[i].r} << 16) | (uint32_t{kPaletteRgb[i].g} << 8) | kPaletteRgb[i].b);
  gSettings.pace = {};
}

// Shows `pages` pages, page j marked by the pixel (j, 0), on pages that
// are never cleared (the two alternate): the marks up to j of j's parity.
void ShowMarkedPages(int pages) {
  for (int j = 0; j < pages; ++j) {
    SetActivePage(j & 1);
    PutPixel(j % 640, j / 640, static_cast<int>(1 + j % 15));
    SetVisualPage(j & 1);
  }
}

// The page a frame of ShowMarkedPages shows: its last mark.
int MarkedPage(const Gif& gif, size_t frame, int pages) {
  for (int j = pages - 1; j >= 0; --j)
    if (gif.indexes[frame][static_cast<size_t>(j / 640) * 640 + j % 640] != 0) return j;
  return -1;
}

// The running time after n pages at the pace, in hundredths, rounded: from
// the pace's hold in exact arithmetic.
long long RoundedPageTime(long long n, long long holdNum, long long holdDen) {
  return (2 * n * holdNum + 10 * holdDen) / (20 * holdDen);  // n * hold / 10 ms, halves up
}

// At the default pace a third of the pages would stay up for 1/100 s, which
// players stretch to 1/10 s: those are no frames of their own. Every delay
// is 2 hundredths at least, each frame ends at the rounded time of the page
// after the one it shows (the last two may share their time otherwise), and
// the delays add up to the run's rounded time.
TEST_F(GifRun, DelaysOfTwoHundredthsAtLeastAddUpToTheRunningTime) {
  Open();
  const int pages = 1000;
  ShowMarkedPages(pages);
  CloseGraph();
  Gif gif;
  ASSERT_TRUE(ReadTheRun(gif));
  ASSERT_GT(gif.delays.size(), 600u);
  ASSERT_LT(gif.delays.size(), 700u);
  long long end = 0;
  int previous = -1;
  for (size_t i = 0; i < gif.delays.size(); ++i) {
    EXPECT_GE(gif.delays[i], 2) << i;
    end += gif.delays[i];
    const int page = MarkedPage(gif, i, pages);
    ASSERT_GT(page, previous) << "frame " << i << " shows a page after the one before";
    previous = page;
    if (i + 2 < gif.delays.size()) {
      EXPECT_EQ(end, RoundedPageTime(page + 1, 50, 3)) << "frame " << i;
    }
  }
  EXPECT_EQ(previous, pages - 1) << "the last frame is the last page";
  EXPECT_EQ(end, RoundedPageTime(pages, 50, 3));
}

// The last page gets 2 hundredths at least: the frame before gives it time
// when it has 2 to spare, else merges into it. (Each case's frames, worked
// out by hand from the rule: pages a hold apart, a frame boundary at each
// page time rounded to the hundredth, a page of less than 2 merged into the
// next.)
TEST_F(GifRun, TheLastPageIsAFrameOfTwoHundredthsAtLeast) {
  struct Frame {
    int page;
    int delay;
    bool operator==(const Frame&) const = default;
  };
  struct Case {
    double fps;  // 0: one refresh a page
    int pages;
    std::vector<Frame> frames;
  };
  const Case cases[] = {
      {0, 1, {{0, 2}}},
      {0, 2, {{1, 3}}},                          // 2 + 1: the first page merges into the last
      {0, 4, {{0, 2}, {2, 3}, {3, 2}}},          // page 1 (1 hundredth) merged into page 2
      {0, 5, {{0, 2}, {2, 3}, {4, 3}}},          // page 3 (2) merges into the last (1)
      {70, 3, {{1, 2}, {2, 2}}},                 // page 1 (3) gives the last (1) one of its own
      {25, 3, {{0, 4}, {1, 4}, {2, 4}}},         // none shorter than 2
  };
  for (const Case& c : cases) {
    if (c.fps > 0) gSettings.pace = {PaceKind::Fps, c.fps, true};
    Open();
    ShowMarkedPages(c.pages);
    CloseGraph();
    gSettings.pace = {};
    const std::vector<std::string> files = GifFiles(dir_);
    ASSERT_FALSE(files.empty());
    Gif gif;
    ASSERT_TRUE(ReadGif(files.back(), gif));
    std::vector<Frame> frames;
    for (size_t i = 0; i < gif.delays.size(); ++i) frames.push_back({MarkedPage(gif, i, c.pages), gif.delays[i]});
    EXPECT_EQ(frames, c.frames) << c.fps << " fps, " << c.pages << " pages";
    std::filesystem::remove(files.back());
  }
}

// Pages of every kind of content decode to themselves: noise over the whole
// page (the code table fills, again and again), runs of every colour and
// length (some across rows, some just short of the 8 that are taken a code
// at a time), and a page that changes little after them.
TEST_F(GifRun, FramesDecodeToTheirPagesWhateverThePixels) {
  gSettings.pace = {PaceKind::Fps, 25, true};  // each page its own frame
  Open();
  std::mt19937 random(5);
  std::vector<std::vector<uint8_t>> shown;
  auto show = [&](int page) {
    SetVisualPage(page);
    shown.emplace_back(PagePixels(page), PagePixels(page) + kScreenWidth * kScreenHeight);
  };
  SetActivePage(1);
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) PutPixel(x, y, static_cast<int>(random() % 16));
  show(1);
  SetActivePage(0);
  for (int y = 0, x = 0; y < kScreenHeight;) {
    const int length = static_cast<int>(random() % 3 == 0 ? random() % 2000 : random() % 12) + 1;
    const int colour = static_cast<int>(random() % 16);
    for (int i = 0; i < length && y < kScreenHeight; ++i) {
      PutPixel(x, y, colour);
      if (++x == kScreenWidth) x = 0, ++y;
    }
  }
  show(0);
  SetActivePage(1);
  PutPixel(300, 200, 0);
  Bar(10, 300, 20, 340);
  show(1);
  CloseGraph();
  gSettings.pace = {};
  Gif gif;
  ASSERT_TRUE(ReadTheRun(gif));
  ASSERT_EQ(gif.indexes.size(), shown.size());
  for (size_t i = 0; i < shown.size(); ++i)
    for (int y = 0; y < kGifHeight; ++y)
      for (int x = 0; x < kGifWidth; ++x)
        ASSERT_EQ(gif.indexes[i][static_cast<size_t>(y) * kGifWidth + x],
                  shown[i][static_cast<size_t>(StretchedRow(y)) * kScreenWidth + x])
            << "frame " << i << " at " << x << "," << y;
}

// A hold of 1000 s is longer than a frame's longest delay: each page goes on
// in frames that change nothing, and the delays still add up.
TEST_F(GifRun, AHoldLongerThanADelayGoesOnInFramesThatChangeNothing) {
  gSettings.pace = {PaceKind::Fps, 0.001, true};
  Open();
  for (int i = 0; i < 3; ++i) {
    SetActivePage(i & 1);
    PutPixel(100 + i, 100, 9);
    SetVisualPage(i & 1);
  }
  CloseGraph();
  gSettings.pace = {};
  Gif gif;
  ASSERT_TRUE(ReadTheRun(gif));
  ASSERT_EQ(gif.delays.size(), 6u);
  for (int page = 0; page < 3; ++page) {
    EXPECT_LE(gif.delays[2 * page], 65535) << page;
    EXPECT_LE(gif.delays[2 * page + 1], 65535) << page;
    EXPECT_EQ(gif.delays[2 * page] + gif.delays[2 * page + 1], 100000) << page;
    EXPECT_EQ(gif.rects[2 * page + 1], (Rect{0, 0, 1, 1})) << page;
    EXPECT_EQ(gif.indexes[2 * page + 1], gif.indexes[2 * page]) << page;
  }
}

const std::vector<std::string> kValues = {"1", "2", "0.2", "0.5", "-0.2", "1.5", "0.1", "1", "0.5", "0.1"};
const std::vector<std::string> kOther = {"1", "3", "0.3", "0.2", "0.1", "1", "0.2", "2", "0.4", "0.08"};

int CountLines(const std::string& text, const std::string& event) {
  int n = 0;
  for (size_t pos = 0; (pos = text.find(event, pos)) != std::string::npos; pos += event.size()) ++n;
  return n;
}

std::string FramePng(const std::string& dir, int n) {
  char name[32];
  std::snprintf(name, sizeof name, "/frame-%05d.png", n);
  return dir + name;
}

// Whether frame i of the GIF is the PNG, stretched.
bool FrameIsPng(const Gif& gif, size_t i, const Image& png) {
  if (png.width != 640 || png.height != 350) return false;
  for (int y = 0; y < kGifHeight; ++y)
    for (int x = 0; x < kGifWidth; ++x)
      if (gif.Rgb(i, x, y) != png.At(x, StretchedRow(y))) return false;
  return true;
}

// The pages (frame files first .. first + count - 1) that the GIF's frames
// show, in order: each frame the first page after the one before that it
// equals; -1 for a frame that equals none.
std::vector<int> PagesOfFrames(const Gif& gif, const std::string& framesDir, int first, int count) {
  std::vector<Image> pngs(static_cast<size_t>(count));
  for (int j = 0; j < count; ++j) EXPECT_TRUE(ReadPng(FramePng(framesDir, first + j), pngs[static_cast<size_t>(j)]));
  std::vector<int> pages;
  int next = 0;
  for (size_t i = 0; i < gif.indexes.size(); ++i) {
    int j = next;
    while (j < count && !FrameIsPng(gif, i, pngs[static_cast<size_t>(j)])) ++j;
    pages.push_back(j < count ? j : -1);
    next = j + 1;
  }
  return pages;
}

// Two animation runs, the second ended by the end of input at its print
// question (the surface still open, "^C" written on it): each is a complete
// file whose frames are the headless frames of the same run, stretched; the
// second ends with the page that shows the report.
TEST(GifProgram, EachRunIsAFileOfItsShownPagesStretched) {
  const std::string dir = MakeTempDir();
  ProgramResult r = RunSlidercrank({"\n" + DialogKeys(kValues) + "\x1b" + DialogKeys(kOther),
                                    {{"SLIDERCRANK_GIF", dir + "/gif"},
                                     {"SLIDERCRANK_FRAMES", dir + "/frames"},
                                     {"SLIDERCRANK_TRACE", dir + "/trace"}}});
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.err, "");
  const std::string trace = ReadFile(dir + "/trace");
  EXPECT_FALSE(FileExists(RunFile(dir + "/gif", 3)));

  // The shown pages of each opening of the surface, from the trace; the
  // title's opening shows none.
  std::vector<int> shown;
  for (size_t pos = 0; (pos = trace.find(" graph open\n", pos)) != std::string::npos; ++pos) {
    const size_t end = trace.find(" graph close\n", pos);
    const std::string span = trace.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    shown.push_back(CountLines(span, " show "));
  }
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], 0);

  int frame = 1;  // frames are numbered across the runs
  for (int run = 1; run <= 2; ++run) {
    Gif gif;
    ASSERT_TRUE(ReadGif(RunFile(dir + "/gif", run), gif));
    ASSERT_GT(shown[run], 1);
    const int pages = shown[run] + (run == 2 ? 1 : 0);  // and the report's page
    EXPECT_EQ(gif.width, 640);
    EXPECT_EQ(gif.height, 480);
    EXPECT_TRUE(gif.loopsForever);
    // At the default pace a page of 1/100 s merges into the next: about a
    // third of them.
    EXPECT_LT(gif.indexes.size(), static_cast<size_t>(pages));
    EXPECT_GT(gif.indexes.size(), static_cast<size_t>(pages / 2));
    const std::vector<int> of = PagesOfFrames(gif, dir + "/frames", frame, pages);
    EXPECT_EQ(std::count(of.begin(), of.end(), -1), 0) << "run " << run << ": a frame that is no page";
    EXPECT_EQ(of.back(), pages - 1) << "run " << run << ": the last frame is the last page";
    size_t partial = 0;
    for (size_t i = 0; i < gif.indexes.size(); ++i) {
      partial += gif.rects[i].width * gif.rects[i].height < 640 * 480;
      EXPECT_GE(gif.delays[i], 2) << "run " << run << " frame " << i;
    }
    EXPECT_EQ(partial, gif.indexes.size() - 1) << "only the first frame is whole";
    frame += pages;
  }
  EXPECT_FALSE(FileExists(FramePng(dir + "/frames", frame)));
}

TEST(GifProgram, AFolderOrFileThatCannotBeWrittenEndsWithStatus2) {
  const std::string dir = MakeTempDir();
  WriteFile(dir + "/plain", "x");
  mkdir((dir + "/taken").c_str(), 0777);
  mkdir((dir + "/taken/animation-001.gif").c_str(), 0777);
  struct Case {
    std::string value;
    std::string message;  // standard error
    bool started;         // the failure comes after the start
  };
  const Case cases[] = {
      {dir + "/plain", "slidercrank: SLIDERCRANK_GIF=\"" + dir + "/plain\": not a directory\n", false},
      {dir + "/plain/sub", "slidercrank: SLIDERCRANK_GIF=\"" + dir + "/plain/sub\": Not a directory\n", false},
      {dir + "/taken", "slidercrank: cannot write " + dir + "/taken/animation-001.gif: Is a directory\n", true},
  };
  for (const Case& c : cases) {
    const std::string lpt = dir + "/lpt";
    ProgramResult r = RunSlidercrank({"\n" + DialogKeys(kValues) + "\r\x1b",
                                      {{"SLIDERCRANK_GIF", c.value},
                                       {"SLIDERCRANK_PRINTER", lpt},
                                       {"SLIDERCRANK_TRACE", dir + "/trace"}}});
    EXPECT_EQ(r.status, 2) << c.value;
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(r.out, "");
    const std::string trace = ReadFile(dir + "/trace");
    if (c.started) {
      // At the first shown page of the animation, before anything is printed.
      const size_t last = trace.rfind('\n', trace.size() - 2);
      const size_t before = trace.rfind('\n', last - 1);
      EXPECT_EQ(trace.substr(before + 1, last - before), trace.substr(before + 1, trace.find(' ', before) - before) + "show 1\n")
          << trace;
      EXPECT_TRUE(trace.ends_with(" exit 2\n")) << trace;
    }
    EXPECT_EQ(ReadFile(lpt), "") << c.value;
    std::remove((dir + "/trace").c_str());
  }
}

// A run with the overlay: its GIF shows the arrows (colours that the scene
// itself never uses) in every frame, each frame one of the frame files, and
// with the overlay off the same run's GIF has none of them.
TEST(GifProgram, TheOverlayIsInTheRunsGif) {
  const std::string dir = MakeTempDir();
  const std::string keys = "\n" + DialogKeys(kValues) + "x\x1b";
  ProgramResult on = RunSlidercrank({keys,
                                     {{"SLIDERCRANK_GIF", dir + "/on"},
                                      {"SLIDERCRANK_FRAMES", dir + "/frames"},
                                      {"SLIDERCRANK_VECTORS", "both"},
                                      {"SLIDERCRANK_PATHS", "on"}}});
  ProgramResult off = RunSlidercrank({keys, {{"SLIDERCRANK_GIF", dir + "/off"}}});
  EXPECT_EQ(on.status, 255);
  EXPECT_EQ(off.status, 255);
  Gif withOverlay, without;
  ASSERT_TRUE(ReadGif(RunFile(dir + "/on", 1), withOverlay));
  ASSERT_TRUE(ReadGif(RunFile(dir + "/off", 1), without));
  ASSERT_EQ(withOverlay.indexes.size(), without.indexes.size());
  ASSERT_GT(withOverlay.indexes.size(), 10u);
  auto count = [](const std::vector<uint8_t>& canvas, uint8_t colour) {
    return std::count(canvas.begin(), canvas.end(), colour);
  };
  const int pages = static_cast<int>(std::distance(std::filesystem::directory_iterator(dir + "/frames"),
                                                   std::filesystem::directory_iterator{}));
  const std::vector<int> of = PagesOfFrames(withOverlay, dir + "/frames", 1, pages);
  EXPECT_EQ(std::count(of.begin(), of.end(), -1), 0) << "a frame that is no page";
  for (size_t i = 0; i < withOverlay.indexes.size(); ++i) {
    EXPECT_GT(count(withOverlay.indexes[i], 15), 0) << "white arrows, frame " << i;
    EXPECT_GT(count(withOverlay.indexes[i], 11), 0) << "light cyan arrows, frame " << i;
    for (uint8_t c : {9, 11, 15}) EXPECT_EQ(count(without.indexes[i], c), 0) << int(c) << ", frame " << i;
  }
}

}  // namespace
