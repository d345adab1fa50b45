// A report that ends the program while the graphics screen is shown (a
// fault, Ctrl-Break) is drawn into the page on screen at the cursor's cell,
// in the 8x14 glyphs of the text screen: the last recorded frame shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "font8x14.h"
#include "platform/screen.h"
#include "test_support.h"

namespace {

// The ten values with one of them replaced.
std::vector<std::string> Values(int index, const std::string& value) {
  std::vector<std::string> v = {"1", "2", "0.2", "0.5", "-0.2", "1.5", "0.1", "1", "0.5", "0.1"};
  v[static_cast<size_t>(index)] = value;
  return v;
}

std::vector<std::string> Frames(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().string());
  std::sort(names.begin(), names.end());
  return names;
}

constexpr uint32_t kWhite = 0xFFFFFF;  // colour 15, the text colour the dialog leaves

TEST(GraphicsReport, TheReportIsDrawnAtTheCursorCellOfThePageOnScreen) {
  struct Case {
    const char* name;
    std::string keys;
    int status;
    bool afterFrames;  // frames were shown before the report
  };
  const Case cases[] = {
      {"a fault before the first frame", "\n" + DialogKeys(Values(2, "3e7")), 207, false},
      {"a fault in the middle of the run", "\n" + DialogKeys(Values(6, "1e8")), 207, true},
      {"Ctrl-Break at the print question", "\n" + DialogKeys(Values(0, "1")) + "\x03", 255, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = MakeTempDir();
    ProgramResult r = RunSlidercrank({c.keys, {{"SLIDERCRANK_FRAMES", dir}}});
    ASSERT_EQ(r.status, c.status);
    ASSERT_TRUE(r.out.ends_with("\r\n")) << r.out;
    const std::string line = r.out.substr(0, r.out.size() - 2);
    ASSERT_TRUE(line.starts_with(c.status == 255 ? "^C" : "Runtime error 207 at ")) << line;

    const std::vector<std::string> frames = Frames(dir);
    ASSERT_EQ(frames.size() > 1, c.afterFrames) << frames.size();
    Image last;
    ASSERT_TRUE(ReadPng(frames.back(), last));
    ASSERT_EQ(last.width, kScreenWidth);
    // The dialog leaves the cursor at column 1 of row 17.
    const int top = 16 * kCellHeight;
    for (size_t i = 0; i < line.size(); ++i) {
      const uint8_t* glyph = kFont8x14[static_cast<uint8_t>(line[i])];
      for (int y = 0; y < kCellHeight; ++y)
        for (int x = 0; x < kCellWidth; ++x) {
          const uint32_t want = (glyph[y] & (0x80u >> x)) ? kWhite : 0;
          ASSERT_EQ(last.At(static_cast<int>(i) * kCellWidth + x, top + y), want) << "cell " << i << " at " << x << ","
                                                                                   << y;
        }
    }
    if (c.afterFrames && c.status == 207) {
      // Over the last frame shown: everything outside the report's cells as it was.
      Image before;
      ASSERT_TRUE(ReadPng(frames[frames.size() - 2], before));
      const int right = static_cast<int>(line.size()) * kCellWidth;
      int changedOutside = 0, changedInside = 0;
      for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
          const bool inside = y >= top && y < top + kCellHeight && x < right;
          (inside ? changedInside : changedOutside) += last.At(x, y) != before.At(x, y);
        }
      EXPECT_EQ(changedOutside, 0);
      EXPECT_GT(changedInside, 0);
    }
  }
}

}  // namespace
