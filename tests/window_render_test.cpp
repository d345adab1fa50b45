#include "platform/backends/window_render.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/picture.h"

namespace {

uint32_t Argb(int colour) {
  const Rgb& c = kPaletteRgb[colour];
  return 0xFF000000u | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
}

TEST(WindowRender, PictureKeepsFourToThreeInTheMiddle) {
  struct Case {
    int w, h;
    SDL_Rect expected;
  };
  const std::vector<Case> cases = {
      {1280, 960, {0, 0, 1280, 960}},     // the default window: no bars
      {1600, 960, {160, 0, 1280, 960}},   // too wide: bars left and right
      {1280, 1200, {0, 120, 1280, 960}},  // too high: bars above and below
      {1920, 1080, {240, 0, 1440, 1080}},
      {641, 481, {0, 0, 641, 480}},       // the odd pixel row left over at the bottom
  };
  for (const Case& c : cases) {
    SDL_Rect r = PictureRect(c.w, c.h);
    EXPECT_EQ(r.x, c.expected.x) << c.w << "x" << c.h;
    EXPECT_EQ(r.y, c.expected.y) << c.w << "x" << c.h;
    EXPECT_EQ(r.w, c.expected.w) << c.w << "x" << c.h;
    EXPECT_EQ(r.h, c.expected.h) << c.w << "x" << c.h;
  }
}

// A picture whose neighbouring pixels differ across and down.
uint8_t PatternAt(int x, int y) { return static_cast<uint8_t>((x + 5 * y) % 16); }

std::vector<uint8_t> PatternPicture() {
  std::vector<uint8_t> picture(static_cast<size_t>(kScreenWidth) * kScreenHeight);
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) picture[y * kScreenWidth + x] = PatternAt(x, y);
  return picture;
}

TEST(WindowRender, ScalingTakesThePixelUnderEachCentreAndBlackAround) {
  const std::vector<uint8_t> picture = PatternPicture();
  const int w = 1600, h = 960, pitch = 1610;
  std::vector<uint32_t> out(static_cast<size_t>(pitch) * h, 0x12345678u);
  ScalePicture(picture.data(), out.data(), pitch, w, h);
  auto at = [&](int x, int y) { return out[static_cast<size_t>(y) * pitch + x]; };
  auto pic = [](int x, int y) { return Argb(PatternAt(x, y)); };

  // Bars of 160 columns on both sides.
  for (int y : {0, 480, 959}) {
    EXPECT_EQ(at(0, y), Argb(0));
    EXPECT_EQ(at(159, y), Argb(0));
    EXPECT_EQ(at(1440, y), Argb(0));
    EXPECT_EQ(at(1599, y), Argb(0));
  }
  EXPECT_EQ(at(1600, 0), 0x12345678u) << "beyond the row's width nothing is written";
  // Twice as wide: output columns 160 + 2i and 161 + 2i show picture column i.
  EXPECT_EQ(at(160, 0), pic(0, 0));
  EXPECT_EQ(at(161, 0), pic(0, 0));
  EXPECT_EQ(at(162, 0), pic(1, 0));
  EXPECT_EQ(at(1439, 0), pic(639, 0));
  // 960 rows for 350: output row y shows picture row (y + 1/2) * 350 / 960.
  EXPECT_EQ(at(160, 2), pic(0, 0));    // 0.91
  EXPECT_EQ(at(160, 3), pic(0, 1));    // 1.28
  EXPECT_EQ(at(160, 5), pic(0, 2));    // 2.01
  EXPECT_EQ(at(160, 480), pic(0, 175));  // 175.18
  EXPECT_EQ(at(700, 959), pic(270, 349));  // 349.82
}

TEST(WindowRender, EveryEnlargementAndAPartialRepaintShowThePixelUnderEachCentre) {
  // The kept, doubled and any other width take their own paths.
  const std::vector<uint8_t> picture = PatternPicture();
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{640, 480}, {1280, 960}, {1920, 1440}, {1000, 750}}) {
    std::vector<uint32_t> out(static_cast<size_t>(w) * h);
    ScalePicture(picture.data(), out.data(), w, w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int px = (2 * x + 1) * kScreenWidth / (2 * w), py = (2 * y + 1) * kScreenHeight / (2 * h);
        ASSERT_EQ(out[static_cast<size_t>(y) * w + x], Argb(PatternAt(px, py))) << w << "x" << h << " at " << x
                                                                                  << "," << y;
      }
    // A changed cell repainted alone gives the picture a whole repaint gives.
    std::vector<uint8_t> changed = picture;
    for (int y = 28; y < 42; ++y)
      for (int x = 24; x < 32; ++x) changed[y * kScreenWidth + x] = 15;
    std::vector<uint32_t> whole(out.size());
    ScalePicture(changed.data(), whole.data(), w, w, h);
    ScalePicture(changed.data(), out.data(), w, w, h, {24, 28, 8, 14});
    EXPECT_EQ(out, whole) << w << "x" << h;
  }
}

TEST(WindowRender, FirstWindowIsTheLargestWholeMultipleThatFitsTheDesktop) {
  struct Case {
    const char* desktop;
    int usableW, usableH;  // without panels and task bars
    int scale;             // SLIDERCRANK_SCALE, 0 when not given
    int w, h;
  };
  const std::vector<Case> cases = {
      {"1366x768 laptop", 1366, 741, 0, 640, 480},
      {"1366x768, the whole screen", 1366, 768, 0, 640, 480},
      {"1920x1080 with a panel", 1920, 1053, 0, 1280, 960},
      {"1920x1080 with a task bar", 1920, 1040, 0, 1280, 960},
      {"3840x2160 with a panel", 3840, 2113, 0, 2560, 1920},
      {"800x600 with a panel", 800, 573, 0, 640, 480},
      {"smaller than the picture", 600, 400, 0, 640, 480},
      {"1280x960 exactly", 1280, 960, 0, 1280, 960},
      {"one pixel short", 1279, 960, 0, 640, 480},
      {"wide and low: the height decides", 3840, 1000, 0, 1280, 960},
      {"the setting decides, larger than the desktop", 1366, 741, 3, 1920, 1440},
      {"the setting decides, smaller than the desktop", 3840, 2113, 1, 640, 480},
  };
  for (const Case& c : cases) {
    WindowSize size = FirstWindowSize(c.usableW, c.usableH, c.scale);
    EXPECT_EQ(size.w, c.w) << c.desktop;
    EXPECT_EQ(size.h, c.h) << c.desktop;
  }
}

// The output of a picture of black with one line of the given colour,
// scaled to w x h.
std::vector<uint32_t> ScaledLine(bool vertical, int at, uint8_t colour, uint8_t background, int w, int h) {
  std::vector<uint8_t> picture(static_cast<size_t>(kScreenWidth) * kScreenHeight, background);
  if (vertical) {
    for (int y = 0; y < kScreenHeight; ++y) picture[static_cast<size_t>(y) * kScreenWidth + at] = colour;
  } else {
    for (int x = 0; x < kScreenWidth; ++x) picture[static_cast<size_t>(at) * kScreenWidth + x] = colour;
  }
  std::vector<uint32_t> out(static_cast<size_t>(w) * h, 0x12345678u);
  ScalePicture(picture.data(), out.data(), w, w, h);
  return out;
}

TEST(WindowRender, ShrinkingKeepsOnePixelLines) {
  // At 320 x 240 each output column covers two picture columns and each
  // output row one or two picture rows: centre sampling would drop half the
  // columns and a third of the rows.
  const int w = 320, h = 240;
  struct Case {
    bool vertical;
    int at;
    int colour, background;
  };
  const std::vector<Case> cases = {
      {true, 0, 15, 0},   {true, 319, 15, 0}, {true, 320, 15, 0},  {true, 639, 15, 0},
      {true, 101, 14, 1},  // yellow on blue: the brighter one wins
      {false, 0, 15, 0},  {false, 174, 15, 0}, {false, 175, 15, 0}, {false, 176, 15, 0},
      {false, 349, 15, 0}, {false, 2, 10, 4},  // light green on red
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> out =
        ScaledLine(c.vertical, c.at, static_cast<uint8_t>(c.colour), static_cast<uint8_t>(c.background), w, h);
    auto at = [&](int x, int y) { return out[static_cast<size_t>(y) * w + x]; };
    int lineCount = 0;  // output columns (or rows) wholly in the line's colour
    if (c.vertical) {
      for (int x = 0; x < w; ++x) {
        bool whole = true;
        for (int y = 0; y < h; ++y) whole = whole && at(x, y) == Argb(c.colour);
        lineCount += whole;
        if (!whole) {
          for (int y = 0; y < h; ++y) ASSERT_EQ(at(x, y), Argb(c.background)) << "column " << c.at << " at " << x;
        }
      }
    } else {
      for (int y = 0; y < h; ++y) {
        bool whole = true;
        for (int x = 0; x < w; ++x) whole = whole && at(x, y) == Argb(c.colour);
        lineCount += whole;
        if (!whole) {
          for (int x = 0; x < w; ++x) ASSERT_EQ(at(x, y), Argb(c.background)) << "row " << c.at << " at " << y;
        }
      }
    }
    EXPECT_EQ(lineCount, 1) << (c.vertical ? "column " : "row ") << c.at << ": one output line, not gone, not doubled";
  }
}

TEST(WindowRender, ShrinkingKeepsTheStrokesOfLetters) {
  // A W-like shape: two outer strokes at even columns and a short middle
  // stroke at an odd one. At 320 wide, sampling the centres would keep only
  // the odd columns (a "W" would read "U" the other way round); every stroke
  // must stay, and the gaps between them too.
  std::vector<uint8_t> picture(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0);
  for (int y = 100; y < 108; ++y) {
    picture[static_cast<size_t>(y) * kScreenWidth + 200] = 15;
    picture[static_cast<size_t>(y) * kScreenWidth + 206] = 15;
  }
  for (int y = 104; y < 108; ++y) picture[static_cast<size_t>(y) * kScreenWidth + 203] = 15;
  const int w = 320, h = 240;
  std::vector<uint32_t> out(static_cast<size_t>(w) * h);
  ScalePicture(picture.data(), out.data(), w, w, h);
  auto lit = [&](int x) {
    for (int y = 0; y < h; ++y)
      if (out[static_cast<size_t>(y) * w + x] == Argb(15)) return true;
    return false;
  };
  EXPECT_TRUE(lit(100));
  EXPECT_TRUE(lit(101)) << "the middle stroke";
  EXPECT_TRUE(lit(103));
  EXPECT_FALSE(lit(102));
}

TEST(WindowRender, TextCellsUseTheFontWithTheUnderlineCursor) {
  ScreenState screen;
  screen.cells[2][3] = {0xDB, 14};  // a full block in yellow
  screen.cells[0][0] = {' ', 12};
  screen.cursorCol = 0;
  screen.cursorRow = 0;
  std::vector<uint8_t> pixels(static_cast<size_t>(kScreenWidth) * kScreenHeight, 99);
  auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * kScreenWidth + x]; };

  PaintTextScreen(screen, false, pixels.data());
  for (int y = 28; y < 42; ++y)
    for (int x = 24; x < 32; ++x) ASSERT_EQ(at(x, y), 14) << x << "," << y;
  EXPECT_EQ(at(23, 30), 0);
  EXPECT_EQ(at(32, 30), 0);
  EXPECT_EQ(at(3, 12), 0) << "no cursor";

  PaintTextScreen(screen, true, pixels.data());
  // An underline in the cell's colour near the bottom of the 14 rows.
  EXPECT_EQ(at(0, 12), 12);
  EXPECT_EQ(at(7, 12), 12);
  EXPECT_EQ(at(3, 5), 0);
  EXPECT_EQ(at(3, 13), 0);

  // The blink repaints the cursor's cell alone.
  std::vector<uint8_t> before = pixels;
  PaintTextCell(screen, 0, 0, false, pixels.data());
  EXPECT_EQ(at(3, 12), 0) << "the blink's dark half";
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
    const bool inCell = i % kScreenWidth < kCellWidth && i / kScreenWidth < kCellHeight;
    if (!inCell) {
      ASSERT_EQ(pixels[i], before[i]) << i;
    }
  }
}

}  // namespace

namespace {

// What the window's framebuffer shows after a picture is presented over
// another, painted in the areas where they differ, equals that picture
// presented whole: the areas leave nothing of the one before.
TEST(WindowRender, PresentingOnlyWhatDiffersGivesThePictureWhole) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  WindowParts parts;
  ASSERT_TRUE(CreateWindowParts("test", 1280, 960, parts));
  std::vector<uint8_t> a = PatternPicture(), b = a;
  for (int y : {3, 100, 101, 102, 140, 349})  // bands near each other and apart
    for (int x = 200; x < 260 + y / 10; ++x) b[static_cast<size_t>(y) * kScreenWidth + x] = 15;
  auto framebuffer = [&] {
    SDL_Surface* f = SDL_GetWindowSurface(parts.window);
    std::vector<uint32_t> out;
    for (int y = 0; y < f->h; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(f->pixels) + y * f->pitch);
      out.insert(out.end(), row, row + f->w);
    }
    return out;
  };
  const PictureArea whole[] = {{0, 0, kScreenWidth, kScreenHeight}};
  const PictureArea changed[] = {{200, 3, 61, 1}, {200, 100, 70, 3}, {200, 140, 74, 1}, {200, 349, 94, 1}};
  PresentPicture(parts, a.data(), whole);
  PresentPicture(parts, b.data(), changed);
  const std::vector<uint32_t> partly = framebuffer();
  PresentPicture(parts, b.data(), whole, /*lost=*/true);
  EXPECT_EQ(partly, framebuffer());
  DestroyWindowParts(parts);
  SDL_Quit();
}

}  // namespace
