#include "platform/outputs/gif.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/exit.h"
#include "platform/pace.h"
#include "platform/raster.h"
#include "platform/settings.h"
#include "platform/write_fully.h"

namespace {

constexpr int kW = kGifWidth;
constexpr int kH = kGifHeight;
constexpr PixelBox kWholePage{0, 0, kScreenWidth, kScreenHeight};
// The delays a frame may carry, in hundredths: players stretch shorter ones.
constexpr long long kShortestDelay = 2;
constexpr long long kLongestDelay = 65535;

// kFirstRow[r]: the first row of the stretched picture that shows page row r
// or a later one (kH for r = kScreenHeight).
constexpr auto kFirstRow = [] {
  std::array<int, kScreenHeight + 1> first{};
  int y = 0;
  for (int r = 0; r <= kScreenHeight; ++r) {
    while (y < kH && StretchedRow(y) < r) ++y;
    first[static_cast<size_t>(r)] = y;
  }
  return first;
}();

GifFileType* gGif = nullptr;      // the run being written, or none
int gFd = -1;                     // its file
std::string gPath;                // and the file's name
std::vector<GifByteType> gBytes;  // encoded bytes not yet handed to the file
unsigned gRuns = 0;

// The page shown last, as it was shown, and the boxes drawn on it: the
// pending page, from which its frame is encoded once its time is known.
uint8_t gCanvas[kScreenWidth * kScreenHeight];
PixelBox gCanvasBoxes[kMaxDrawnBoxes];
int gCanvasCount = -1;  // -1: not known

struct Run {
  uint64_t pages = 0;     // shown so far
  long long written = 0;  // the end of the frames written, in hundredths: the pending page's start
  PixelBox pending;       // what the pending page changes from the frames written
  // The last frame written: its bytes stay in gBytes, from `at` on, so that
  // the run's end can shorten it or take it back.
  bool held = false;
  size_t at = 0, delayAt = 0;
  long long delay = 0;
  PixelBox box;
};
Run gRun;

// giflib's output: collected, handed to the file a frame late.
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

PixelBox Union(const PixelBox& a, const PixelBox& b) {
  if (a.w == 0) return b;
  if (b.w == 0) return a;
  const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
  return {x, y, std::max(a.x + a.w, b.x + b.w) - x, std::max(a.y + a.h, b.y + b.h) - y};
}

// The running time after n pages, in hundredths, rounded (halves up).
long long RunningCs(uint64_t n) { return static_cast<long long>((HoldsOf(n).ms + 5) / 10); }

// One frame: its graphics control block with `delay`, then the stretched
// rows of the canvas's `box` (page rows; 1x1 at the origin when empty).
void PutFrame(PixelBox box, long long delay) {
  int left = 0, top = 0, width = 1, height = 1;
  if (box.w > 0) {
    left = box.x;
    width = box.w;
    top = kFirstRow[static_cast<size_t>(box.y)];
    height = kFirstRow[static_cast<size_t>(box.y + box.h)] - top;
  }
  GraphicsControlBlock gcb{};
  gcb.DisposalMode = DISPOSE_DO_NOT;  // later frames are drawn over this one
  gcb.UserInputFlag = false;
  gcb.DelayTime = static_cast<int>(delay);
  gcb.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const size_t length = EGifGCBToExtension(&gcb, extension);
  gRun.held = true;
  gRun.at = gBytes.size();
  gRun.delay = delay;
  gRun.box = box;
  Check(EGifPutExtension(gGif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension));
  // The block's bytes end with the extension's, then a 0: the delay follows
  // the flags.
  gRun.delayAt = gBytes.size() - length;
  Check(EGifPutImageDesc(gGif, left, top, width, height, false, nullptr));
  for (int y = top; y < top + height; ++y)
    Check(EGifPutLine(gGif, &gCanvas[static_cast<size_t>(StretchedRow(y)) * kScreenWidth + left], width));
}

// The pending page becomes a frame of `delay` hundredths (the file's bytes
// before it are handed over), and the next page starts after it. A delay
// longer than a frame's goes on in frames that change nothing, all of like
// length.
void WritePending(long long delay) {
  if (int err = WriteCollected(); err != 0) Failed(err);
  const long long pieces = (delay + kLongestDelay - 1) / kLongestDelay;
  for (long long i = 0; i < pieces; ++i)
    PutFrame(i == 0 ? gRun.pending : PixelBox{}, delay / pieces + (i < delay % pieces ? 1 : 0));
  gRun.written += delay;
}

// The run's last page becomes its last frame: one of 2 hundredths at least,
// the frame before giving it the time it lacks or merging into it.
void WriteLast() {
  long long delay = RunningCs(gRun.pages) - gRun.written;
  if (delay < kShortestDelay && gRun.held) {
    if (gRun.delay + delay >= 2 * kShortestDelay) {
      const long long shortened = gRun.delay + delay - kShortestDelay;
      gBytes[gRun.delayAt] = static_cast<GifByteType>(shortened & 0xFF);
      gBytes[gRun.delayAt + 1] = static_cast<GifByteType>(shortened >> 8);
      gRun.written -= gRun.delay - shortened;
      delay = kShortestDelay;
    } else {
      gBytes.resize(gRun.at);
      gRun.written -= gRun.delay;
      delay += gRun.delay;
      gRun.pending = Union(gRun.box, gRun.pending);
    }
  }
  WritePending(std::max(delay, kShortestDelay));
}

// Finishes the run's file: the last frame, the trailer, then the file is
// closed. 0 or the error number.
int Finish() {
  if (gRun.pages > 0) WriteLast();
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
  char name[32];
  std::snprintf(name, sizeof name, "animation-%03u.gif", ++gRuns);
  gPath = gSettings.gif + "/" + name;
  gFd = OpenForWriting(gPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC);
  if (gFd < 0) Failed(errno);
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

  gRun = Run{};
}

// Where the page differs from the canvas: within the boxes drawn on both,
// the bounding box of the pixels that differ; the whole page when either's
// boxes are not known.
PixelBox ChangeFromCanvas(const uint8_t* page, PixelBox* drawn, int count) {
  if (count < 0 || gCanvasCount < 0) return kWholePage;
  PixelBox within[2 * kMaxDrawnBoxes];
  std::copy_n(drawn, count, within);
  std::copy_n(gCanvasBoxes, gCanvasCount, within + count);
  const int n = DifferingBoxes(page, gCanvas, within, MergeBoxes(within, count + gCanvasCount), within);
  PixelBox box{};
  for (int i = 0; i < n; ++i) box = Union(box, within[i]);
  return box;
}

}  // namespace

void GifShowPage(const uint8_t* page) {
  if (gSettings.gif.empty() || page == nullptr) return;
  if (gGif == nullptr) BeginRun();

  PixelBox drawn[kMaxDrawnBoxes];
  const int count = RasterDrawnBoxes(page, drawn);
  const PixelBox changed = gRun.pages == 0 ? kWholePage : ChangeFromCanvas(page, drawn, count);
  if (gRun.pages > 0) {
    // The page before, pending, ends now: a frame when it stays up long
    // enough, else this page takes its time and its changes.
    const long long delay = RunningCs(gRun.pages) - gRun.written;
    if (delay >= kShortestDelay) {
      WritePending(delay);
      gRun.pending = changed;
    } else {
      gRun.pending = Union(gRun.pending, changed);
    }
  } else {
    gRun.pending = kWholePage;
  }
  for (int y = changed.y; y < changed.y + changed.h; ++y) {
    const size_t at = static_cast<size_t>(y) * kScreenWidth + static_cast<size_t>(changed.x);
    std::memcpy(gCanvas + at, page + at, static_cast<size_t>(changed.w));
  }
  gCanvasCount = count;
  if (count > 0) std::copy_n(drawn, count, gCanvasBoxes);
  ++gRun.pages;
}

void GifEndRun() {
  if (gGif == nullptr) return;
  if (int err = Finish(); err != 0) Failed(err);
}
