/*
 * Writes the screen to numbered files: a graphics page as a palette PNG, a text screen as one file
 * of characters and one of colours. TakeSnapshot and RecordFrame keep separate counts and do
 * nothing while their own folder setting is empty. A write that fails there goes to OutputFailed,
 * whereas WritePng hands the error number back to its caller. Both routes to a PNG meet in
 * WritePngFile, which takes over the open stream and closes it.
 */
#include "platform/outputs/snapshot.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp866.h"
#include "platform/output_names.h"
#include "platform/outputs/folder_file.h"
#include "platform/screen.h"
#include "platform/settings.h"
#include "platform/write_fully.h"

namespace {

// A file of an output folder for writing, as fopen "wb" gives it.
FILE* OpenInFolder(const std::string& path) {
  const int fd = OpenFolderFile(path);
  FILE* f = fdopen(fd, "wb");
  if (f == nullptr) {
    // close may change errno, so the reason for the failure is saved first.
    const int err = errno;
    close(fd);
    OutputFailed(path, err);
  }
  return f;
}

unsigned gSnapshotCount = 0;
unsigned gFrameCount = 0;

std::string Numbered(const std::string& dir, const NumberedNames& names, unsigned n, std::string_view end) {
  return dir + "/" + NumberedName(names, n, end);
}

void WriteWholeFile(const std::string& path, const std::string& content) {
  FILE* f = OpenInFolder(path);
  if (std::fwrite(content.data(), 1, content.size(), f) != content.size()) {
    const int err = errno;
    std::fclose(f);
    OutputFailed(path, err);
  }
  // Buffered bytes may reach the file only at fclose, so a full disk can show up here although
  // fwrite took everything.
  if (std::fclose(f) != 0) OutputFailed(path, errno);
}

void WriteTextSnapshot(const std::string& dir, unsigned n) {
  std::string text, attr;
  for (const auto& row : gScreen.cells) {
    std::string line;
    for (const auto& cell : row) line += static_cast<char>(cell.ch);
    // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole line goes; "AB
    // " gives 1 and is cut from 2.
    line.erase(line.find_last_not_of(' ') + 1);
    text += Cp866ToUtf8(line) + "\n";
    // One hex digit a cell, untrimmed, so that columns match the screen: colour 0x1E is masked to
    // 14 and written as E.
    for (const auto& cell : row) attr += "0123456789ABCDEF"[cell.colour & 15];
    attr += "\n";
  }
  WriteWholeFile(Numbered(dir, kSnapshotNames, n, ".txt"), text);
  WriteWholeFile(Numbered(dir, kSnapshotNames, n, ".attr"), attr);
}

// libpng's errors end the write quietly with the error number of the failed
// write (EIO for any other error); warnings are dropped.
int gPngError = 0;  // kept outside the frame that setjmp returns to

void PngError(png_structp png, png_const_charp) {
  // The first error is kept; errno was zeroed before the write began, so 0 here means no failed
  // call set it.
  if (gPngError == 0) gPngError = errno != 0 ? errno : EIO;
  // libpng does not allow its error handler to return; the jump lands at the setjmp in
  // WritePngFile, which then cleans up.
  png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

// Writes the PNG into f and closes it: 0, or the error number of the write
// that failed.
int WritePngFile(FILE* f, const uint8_t* pixels, int width, int height) {
  gPngError = 0;
  errno = 0;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    gPngError = ENOMEM;
  } else if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (int i = 0; i < 16; ++i) palette[i] = {kPaletteRgb[i].r, kPaletteRgb[i].g, kPaletteRgb[i].b};
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, pixels + static_cast<size_t>(y) * width);
    png_write_end(png, nullptr);
  }
  // Success, an error jump and a failed creation all come through here, so the structures and the
  // stream are released on each path.
  png_destroy_write_struct(&png, info ? &info : nullptr);
  int err = gPngError;
  // The last flush can fail too, but an earlier error is the one reported.
  if (std::fclose(f) != 0 && err == 0) err = errno != 0 ? errno : EIO;
  return err;
}

void WritePicture(const std::string& path) {
  const int err = WritePngFile(OpenInFolder(path), gScreen.visualPage, kScreenWidth, kScreenHeight);
  if (err != 0) OutputFailed(path, err);
}

}  // namespace

int WritePng(const std::string& path, const uint8_t* pixels, int width, int height) {
  const int fd = OpenForWriting(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return errno;
  FILE* f = fdopen(fd, "wb");
  if (f == nullptr) {
    const int err = errno;
    close(fd);
    return err;
  }
  return WritePngFile(f, pixels, width, height);
}

void TakeSnapshot() {
  if (gSettings.snapshots.empty()) return;
  // Counted before the kind is chosen, so text and pictures share one sequence: a text screen,
  // then a page, take numbers 1 and 2.
  ++gSnapshotCount;
  if (gScreen.graphics && gScreen.visualPage != nullptr) {
    WritePicture(Numbered(gSettings.snapshots, kSnapshotNames, gSnapshotCount, ".png"));
  } else {
    WriteTextSnapshot(gSettings.snapshots, gSnapshotCount);
  }
}

void RecordFrame() {
  if (gSettings.frames.empty() || gScreen.visualPage == nullptr) return;
  WritePicture(Numbered(gSettings.frames, kFrameNames, ++gFrameCount, ".png"));
}
