/*
 * Turns what gScreen holds into numbered files. TakeSnapshot picks the form: a visible graphics
 * page goes to WritePng, anything else becomes a pair of text files. RecordFrame handles graphics
 * pages alone. Both do nothing while their folder setting is empty, and each keeps its own count
 * for the life of the process.
 */
#include "platform/scripting/snapshot.h"

#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "platform/screen.h"
#include "platform/scripting/settings.h"

namespace {

unsigned gSnapshotCount = 0;
unsigned gFrameCount = 0;

std::string Numbered(const std::string& dir, const char* format, unsigned n) {
  char name[32];
  std::snprintf(name, sizeof name, format, n);
  return dir + "/" + name;
}

void WriteTextSnapshot(const std::string& base) {
  std::string text, attr;
  for (const auto& row : gScreen.cells) {
    std::string line;
    for (const auto& cell : row) line += static_cast<char>(cell.ch);
    // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole line is erased.
    // Rows in .attr keep their full width.
    line.erase(line.find_last_not_of(' ') + 1);
    text += Cp866ToUtf8(line) + "\n";
    // Keeps the low four bits of the colour: 0x1E is written as E.
    for (const auto& cell : row) attr += "0123456789ABCDEF"[cell.colour & 15];
    attr += "\n";
  }
  for (const auto& [suffix, content] : {std::pair{".txt", &text}, std::pair{".attr", &attr}}) {
    if (FILE* f = std::fopen((base + suffix).c_str(), "wb")) {
      std::fwrite(content->data(), 1, content->size(), f);
      std::fclose(f);
    }
  }
}

}  // namespace

bool WritePng(const std::string& path, const uint8_t* pixels, int width, int height) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  // A libpng error jumps back here with a nonzero value, skipping the block but not the clean-up
  // below. ok is set only after the last libpng call, so its value survives the jump.
  if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (int i = 0; i < 16; ++i) palette[i] = {kPaletteRgb[i].r, kPaletteRgb[i].g, kPaletteRgb[i].b};
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    // One byte per pixel, rows without padding: at width 640, row 2 starts at byte 1280.
    for (int y = 0; y < height; ++y) png_write_row(png, pixels + static_cast<size_t>(y) * width);
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, info ? &info : nullptr);
  std::fclose(f);
  return ok;
}

void TakeSnapshot() {
  if (gSettings.snapshots.empty()) return;
  // Pictures and texts share this count, so the numbers follow the order of the snapshots.
  ++gSnapshotCount;
  if (gScreen.graphics && gScreen.visualPage != nullptr) {
    WritePng(Numbered(gSettings.snapshots, "%04u.png", gSnapshotCount), gScreen.visualPage, kScreenWidth,
             kScreenHeight);
  } else {
    WriteTextSnapshot(Numbered(gSettings.snapshots, "%04u", gSnapshotCount));
  }
}

void RecordFrame() {
  if (gSettings.frames.empty() || gScreen.visualPage == nullptr) return;
  WritePng(Numbered(gSettings.frames, "frame-%05u.png", ++gFrameCount), gScreen.visualPage, kScreenWidth,
           kScreenHeight);
}
