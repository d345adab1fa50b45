// Draws the program's icon with its own scene code: a frame of the animation
// of a small mechanism, cut around the crank, the rod, the wheel and its
// ground, and shrunk to the usual icon sizes.
//
// Usage: make_icon OUTDIR HEADER [WEBDIR]
// writes OUTDIR/NxN/apps/slidercrank.png for the hicolor sizes, HEADER with
// the 64x64 window icon as RGBA bytes and, given WEBDIR, the web page's
// icons there: icon-192.png and icon-512.png, and icon-maskable.png (512
// pixels, opaque, the mechanism inside the central circle that every mask
// of a phone's launcher keeps).
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "display/scene.h"
#include "kinematics/time_march.h"
#include "platform/backends/backend.h"
#include "platform/graph.h"
#include "platform/screen.h"

namespace {

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
constexpr int kWindowIconSize = 64;
constexpr int kWebSizes[] = {192, 512};
constexpr int kMaskableSize = 512;
// The maskable icon's mechanism spans this share of its side: its corners
// stay inside the safe circle (a diameter of 80% of the side).
constexpr double kMaskableShare = 0.56;

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
};
using Picture = std::vector<Rgba>;  // size * size, row by row

MechanismParams IconMechanism() {
  MechanismParams p;
  p.OA = Real::FromDouble(0.8);
  p.AB = Real::FromDouble(1.6);
  p.R = Real::FromDouble(0.35);
  p.fi1o = Real::FromDouble(1.2);
  p.fi2o = Real::FromDouble(std::asin(-0.8 * std::sin(1.2) / 1.6));  // B on the guide
  p.AM = Real::FromDouble(0.75);
  p.G = Real::FromDouble(0.5);
  p.E = Real(1);
  p.tEnd = Real::FromDouble(0.15);
  p.dt = Real::FromDouble(0.05);
  return p;
}

// Runs the animation's frames as the program does; the last one stays shown.
// Returns the part of the screen to cut out: x, y, width (the height follows
// from the 4:3 display shape).
void DrawFrame(int& cropX, int& cropY, int& cropW) {
  InstallBackend(MakeHeadlessBackend(true, std::string()));
  StartScene();
  const MechanismParams p = IconMechanism();
  KinematicState last{};
  RunTimeMarch(p, p.dt, MarchVariant::Animation, [&](Real t, Real step, const KinematicState& s) {
    DrawStep(p, t, step, s);
    last = s;
  });
  // From left of O (its label and mark) past the wheel; top of A's circle
  // down to the ground's hatching.
  const int left = scene::x0 - 12;
  const int right = scene::x0 + static_cast<int>(std::lround(100 * (last.Bx.ToDouble() + p.R.ToDouble()))) + 12;
  const int top = scene::y0 - static_cast<int>(std::lround(100 * last.Ay.ToDouble())) - 12;
  const int bottom = scene::groundY + static_cast<int>(std::lround(100 * p.R.ToDouble() * 8750 / 12000)) + 8;
  cropW = std::max(right - left, static_cast<int>(std::lround((bottom - top) * 1920.0 / 1400)));
  const int cropH = static_cast<int>(std::lround(cropW * 1400.0 / 1920));
  cropX = (left + right - cropW) / 2;
  cropY = (top + bottom - cropH) / 2;
}

// Shrinks (or enlarges) the cut to size x size. Each output pixel averages
// the lit pixels under it, weighted by the area they cover; black stays
// transparent. The coverage is boosted by the shrink factor, so a one-pixel
// line crossing an output pixel still makes it opaque and thin lines survive.
// Below 64 pixels the axes (colour 1) are left out: they would outweigh the
// mechanism.
Picture Scale(const uint8_t* page, int cropX, int cropY, int cropW, int size) {
  const bool axes = size >= 64;
  const double w = cropW, h = cropW * 1400.0 / 1920;
  const double sx = w / size, sy = h / size;
  const double boost = std::max(1.0, std::max(sx, sy));
  Picture out(static_cast<size_t>(size) * size);
  for (int j = 0; j < size; ++j) {
    for (int i = 0; i < size; ++i) {
      const double xa = cropX + i * sx, xb = xa + sx, ya = cropY + j * sy, yb = ya + sy;
      double lit = 0, r = 0, g = 0, b = 0;
      for (int y = static_cast<int>(std::floor(ya)); y < yb; ++y) {
        const double wy = std::min<double>(y + 1, yb) - std::max<double>(y, ya);
        for (int x = static_cast<int>(std::floor(xa)); x < xb; ++x) {
          if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) continue;
          const uint8_t c = page[y * kScreenWidth + x];
          if (c == 0 || (c == 1 && !axes)) continue;
          const double wt = wy * (std::min<double>(x + 1, xb) - std::max<double>(x, xa));
          lit += wt;
          r += wt * kPaletteRgb[c].r;
          g += wt * kPaletteRgb[c].g;
          b += wt * kPaletteRgb[c].b;
        }
      }
      if (lit <= 0) continue;
      Rgba& px = out[static_cast<size_t>(j) * size + i];
      px.r = static_cast<uint8_t>(std::lround(r / lit));
      px.g = static_cast<uint8_t>(std::lround(g / lit));
      px.b = static_cast<uint8_t>(std::lround(b / lit));
      px.a = static_cast<uint8_t>(std::lround(255 * std::min(1.0, boost * lit / (sx * sy))));
    }
  }
  return out;
}

// Alpha in 16 steps, so that a web icon fits a palette (its colours are
// the 16 of the screen, each at the coverages that its edges take).
Picture AlphaSteps(Picture pic) {
  for (Rgba& px : pic) {
    px.a = static_cast<uint8_t>((px.a + 8) / 17 * 17);
    if (px.a == 0) px = Rgba{};
  }
  return pic;
}

// The picture on an opaque black square of `size`, centred at `share` of it.
Picture Maskable(const uint8_t* page, int cropX, int cropY, int cropW, int size, double share) {
  const int inner = static_cast<int>(std::lround(size * share));
  const Picture art = AlphaSteps(Scale(page, cropX, cropY, cropW, inner));
  Picture out(static_cast<size_t>(size) * size, Rgba{0, 0, 0, 255});
  const int at = (size - inner) / 2;
  for (int y = 0; y < inner; ++y) {
    for (int x = 0; x < inner; ++x) {
      const Rgba& a = art[static_cast<size_t>(y) * inner + x];
      Rgba& px = out[static_cast<size_t>(y + at) * size + x + at];
      px.r = static_cast<uint8_t>((a.r * a.a + 127) / 255);
      px.g = static_cast<uint8_t>((a.g * a.a + 127) / 255);
      px.b = static_cast<uint8_t>((a.b * a.a + 127) / 255);
    }
  }
  return out;
}

bool MakeFolders(const std::string& path) {
  for (size_t pos = 1; pos <= path.size(); ++pos) {
    if (pos < path.size() && path[pos] != '/') continue;
    const std::string part = path.substr(0, pos);
    struct stat st {};
    if (stat(part.c_str(), &st) == 0 ? !S_ISDIR(st.st_mode) : mkdir(part.c_str(), 0755) != 0) return false;
  }
  return true;
}

// Writes an RGBA PNG, or with `palette` an indexed one (the web icons, a
// quarter of the bytes): false when it cannot be written or, indexed, when
// the picture has more than 256 colours.
bool WritePng(const std::string& path, const Picture& pic, int size, bool palette = false) {
  std::vector<png_color> colours;
  std::vector<png_byte> alphas;
  std::vector<png_byte> indices;
  if (palette) {
    indices.reserve(pic.size());
    for (const Rgba& px : pic) {
      size_t i = 0;
      while (i < colours.size() && !(colours[i].red == px.r && colours[i].green == px.g &&
                                     colours[i].blue == px.b && alphas[i] == px.a))
        ++i;
      if (i == colours.size()) {
        if (i == 256) return false;
        colours.push_back({px.r, px.g, px.b});
        alphas.push_back(px.a);
      }
      indices.push_back(static_cast<png_byte>(i));
    }
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, size, size, 8, palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (palette) {
    png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    png_set_compression_level(png, 9);
    png_set_filter(png, 0, PNG_FILTER_NONE);
  }
  png_write_info(png, info);
  for (int y = 0; y < size; ++y) {
    const size_t row = static_cast<size_t>(y) * size;
    png_write_row(png, palette ? &indices[row] : reinterpret_cast<png_const_bytep>(&pic[row]));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

bool WriteHeader(const std::string& path, const Picture& pic) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) return false;
  std::fprintf(f,
               "// Made by tools/make_icon.cpp: the window icon, %dx%d pixels, row by row,\n"
               "// four bytes each: red, green, blue, alpha (SDL_PIXELFORMAT_RGBA32).\n"
               "#pragma once\n\n"
               "inline constexpr int kWindowIconSize = %d;\n"
               "inline constexpr unsigned char kWindowIcon[%d * %d * 4] = {\n",
               kWindowIconSize, kWindowIconSize, kWindowIconSize, kWindowIconSize, kWindowIconSize);
  for (size_t n = 0; n < pic.size(); ++n) {
    const Rgba& p = pic[n];
    std::fprintf(f, "%s%u,%u,%u,%u,", n % 8 == 0 ? "    " : "", p.r, p.g, p.b, p.a);
    if (n % 8 == 7) std::fputc('\n', f);
  }
  std::fputs("};\n", f);
  return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: make_icon OUTDIR HEADER [WEBDIR]\n");
    return 2;
  }
  const std::string outDir = argv[1];
  int cropX = 0, cropY = 0, cropW = 0;
  DrawFrame(cropX, cropY, cropW);
  const uint8_t* page = gScreen.visualPage;
  for (int size : kSizes) {
    const std::string dir = outDir + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
    const std::string file = dir + "/slidercrank.png";
    if (!MakeFolders(dir) || !WritePng(file, Scale(page, cropX, cropY, cropW, size), size)) {
      std::fprintf(stderr, "make_icon: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  if (!WriteHeader(argv[2], Scale(page, cropX, cropY, cropW, kWindowIconSize))) {
    std::fprintf(stderr, "make_icon: cannot write %s\n", argv[2]);
    return 1;
  }
  if (argc == 4) {
    const std::string webDir = argv[3];
    bool written = MakeFolders(webDir);
    for (int size : kWebSizes) {
      written = written && WritePng(webDir + "/icon-" + std::to_string(size) + ".png",
                                    AlphaSteps(Scale(page, cropX, cropY, cropW, size)), size, true);
    }
    written = written && WritePng(webDir + "/icon-maskable.png",
                                  Maskable(page, cropX, cropY, cropW, kMaskableSize, kMaskableShare), kMaskableSize, true);
    if (!written) {
      std::fprintf(stderr, "make_icon: cannot write the web icons in %s\n", webDir.c_str());
      return 1;
    }
  }
  return 0;
}
