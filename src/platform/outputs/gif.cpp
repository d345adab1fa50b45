#include "platform/outputs/gif.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/exit.h"
#include "platform/outputs/folder_file.h"
#include "platform/pace.h"
#include "platform/raster.h"
#include "platform/settings.h"
#include "platform/write_fully.h"

namespace {

constexpr int kW = kGifWidth;
constexpr int kH = kGifHeight;

GifFileType* gGif = nullptr;      // the run being written, or none
int gFd = -1;                     // its file
std::string gPath;                // and the file's name
std::vector<GifByteType> gBytes;  // encoded bytes not yet handed to the file
std::vector<GifByteType> gCanvas(static_cast<size_t>(kW) * kH);  // the picture after the last frame
std::vector<GifByteType> gNext(static_cast<size_t>(kW) * kH);    // the frame being written
bool gFirstFrame = true;
double gElapsedMs = 0;    // exact running time of the frames written
long long gElapsedCs = 0;  // the same, rounded to hundredths: the delays given so far add up to it
unsigned gRuns = 0;

// giflib's output: collected, handed to the file once per frame.
int Collect(GifFileType*, const GifByteType* data, int size) {
  gBytes.insert(gBytes.end(), data, data + size);
  return size;
}

// 0, or the error number of the write that failed.
int WriteCollected() {
  const int err = WriteFully(gFd, gBytes.data(), gBytes.size());
  if (err == 0) gBytes.clear();
  return err;
}

// Drops the run without writing more; returns the file's name.
std::string Abandon() {
  if (gGif != nullptr) {
    int error = 0;
    EGifCloseFile(gGif, &error);
    gGif = nullptr;
  }
  if (gFd >= 0) close(gFd);
  gFd = -1;
  gBytes.clear();
  return gPath;
}

[[noreturn]] void Failed(int err) {
  OutputFailed(Abandon(), err);
}

// giflib encodes into memory: it fails only for want of memory.
void Check(int result) {
  if (result == GIF_ERROR) Failed(ENOMEM);
}

void HandOver() {
  if (int err = WriteCollected(); err != 0) Failed(err);
}

// Finishes the run's file: the trailer, then the file is closed. 0 or the
// error number.
int Finish() {
  int error = 0;
  const int closed = EGifCloseFile(gGif, &error);  // frees gGif in every case
  gGif = nullptr;
  int err = closed == GIF_ERROR ? ENOMEM : WriteCollected();
  if (close(gFd) != 0 && err == 0) err = errno;
  gFd = -1;
  gBytes.clear();
  return err;
}

// On a way out with the surface still open (a fault, Ctrl-Break) the frames
// shown so far still make a complete file. The exit status stays.
void FinishAtExit(int) {
  if (gGif == nullptr) return;
  if (int err = Finish(); err != 0)
    std::fprintf(stderr, "slidercrank: cannot write %s: %s\n", Escaped(gPath).c_str(), std::strerror(err));
}

void BeginRun() {
  gPath = gSettings.gif + "/" + NumberedName(kGifNames, ++gRuns, ".gif");
  gFd = OpenFolderFile(gPath);
  static bool finishesAtExit = false;
  if (!finishesAtExit) {
    finishesAtExit = true;
    AtProgramExit(FinishAtExit);
  }

  int error = 0;
  gGif = EGifOpen(nullptr, Collect, &error);
  if (gGif == nullptr) Failed(ENOMEM);
  EGifSetGifVersion(gGif, true);
  GifColorType colours[16];
  for (int i = 0; i < 16; ++i) colours[i] = {kPaletteRgb[i].r, kPaletteRgb[i].g, kPaletteRgb[i].b};
  ColorMapObject* map = GifMakeMapObject(16, colours);
  if (map == nullptr) Failed(ENOMEM);
  const int described = EGifPutScreenDesc(gGif, kW, kH, 8, 0, map);  // copies the map
  GifFreeMapObject(map);
  Check(described);

  // Loop forever: the application extension NETSCAPE2.0, loop count 0.
  static const GifByteType kLoop[3] = {1, 0, 0};
  Check(EGifPutExtensionLeader(gGif, APPLICATION_EXT_FUNC_CODE));
  Check(EGifPutExtensionBlock(gGif, 11, "NETSCAPE2.0"));
  Check(EGifPutExtensionBlock(gGif, sizeof kLoop, kLoop));
  Check(EGifPutExtensionTrailer(gGif));

  gFirstFrame = true;
  gElapsedMs = 0;
  gElapsedCs = 0;
}

struct Rect {
  int left, top, width, height;
};

// The bounding box of the pixels where gNext differs from gCanvas; 1x1 at the
// origin when none does.
Rect ChangedRect() {
  const PixelBox box = DifferingBox(gNext.data(), gCanvas.data(), kW, {0, 0, kW, kH});
  if (box.w == 0) return {0, 0, 1, 1};
  return {box.x, box.y, box.w, box.h};
}

// The next delay in hundredths: the rounded running time after this frame
// less the delays already given (holds are at most a day: no overflow).
long long NextDelay() {
  gElapsedMs += PageHoldMs();
  const long long cs = std::llround(gElapsedMs / 10);
  const long long delay = cs - gElapsedCs;
  gElapsedCs = cs;
  return std::max(delay, 0LL);
}

// The longest delay a frame carries.
constexpr long long kLongestDelay = 65535;

// A frame: its graphics control block with `delay`, then the rectangle r of
// gNext.
void PutFrame(Rect r, long long delay) {
  GraphicsControlBlock gcb{};
  gcb.DisposalMode = DISPOSE_DO_NOT;  // later frames are drawn over this one
  gcb.UserInputFlag = false;
  gcb.DelayTime = static_cast<int>(delay);
  gcb.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const size_t length = EGifGCBToExtension(&gcb, extension);
  Check(EGifPutExtension(gGif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension));
  Check(EGifPutImageDesc(gGif, r.left, r.top, r.width, r.height, false, nullptr));
  for (int y = r.top; y < r.top + r.height; ++y)
    Check(EGifPutLine(gGif, &gNext[static_cast<size_t>(y) * kW + r.left], r.width));
}

}  // namespace

void GifShowPage(const uint8_t* page) {
  if (gSettings.gif.empty() || page == nullptr) return;
  if (gGif == nullptr) BeginRun();

  for (int y = 0; y < kH; ++y)
    std::memcpy(&gNext[static_cast<size_t>(y) * kW], page + static_cast<size_t>(StretchedRow(y)) * kScreenWidth, kW);
  const Rect r = gFirstFrame ? Rect{0, 0, kW, kH} : ChangedRect();
  gFirstFrame = false;

  // A hold longer than a frame's delay goes on in frames that change nothing.
  long long delay = NextDelay();
  PutFrame(r, std::min(delay, kLongestDelay));
  for (delay -= kLongestDelay; delay > 0; delay -= kLongestDelay) PutFrame({0, 0, 1, 1}, std::min(delay, kLongestDelay));
  gCanvas.swap(gNext);
  HandOver();
}

void GifEndRun() {
  if (gGif == nullptr) return;
  if (int err = Finish(); err != 0) Failed(err);
}
