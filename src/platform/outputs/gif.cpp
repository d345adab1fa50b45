#include "platform/outputs/gif.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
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

bool gWriting = false;        // a run's file is being written
int gFd = -1;                 // its file
std::string gPath;            // and the file's name
std::vector<uint8_t> gBytes;  // encoded bytes not yet handed to the file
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

// The image data of a frame as GIF's LZW codes them (code size 4, the 16
// colours): the longest string that is a code, each time, a clear code when
// the table is full, the code width growing as the table does; but before a
// run of 8 pixels or more of one colour the string so far ends, and the run
// is taken a code at a time rather than a pixel at a time: the strings c,
// cc, ccc, ... of its colour stand in the table up to the longest one so
// far, and each such code is the longest that matches. So the black about
// the mechanism costs little.
class Lzw {
 public:
  explicit Lzw(std::vector<uint8_t>& out) : out_(out) {}

  // The rows' pixels (`width` of each), one row after the other.
  void Encode(const uint8_t* const* rows, int count, int width) {
    out_.push_back(kColourBits);
    // At most 12 bits a pixel, and the clear, end and last codes.
    codes_.resize(static_cast<size_t>(count) * static_cast<size_t>(width) * 3 / 2 + 16);
    size_ = 0;
    Reset();
    Emit(kClear);
    int y = 0, x = 1;
    const uint8_t* row = rows[0];
    int cur = row[0];
    for (;;) {
      if (x == width) {
        if (++y == count) break;
        row = rows[y];
        x = 0;
      }
      const uint8_t p = row[x];
      if (x + 8 <= width && Word(row + x) == kOnes * p) {
        // A run of p ahead: the string so far ends here unless it is a run
        // of p itself, and the run (this row's rest and the next rows'
        // starts) goes on from a pure run's string.
        if (runLength_[cur] == 0 || runColour_[cur] != p) {
          Miss(cur, p);
          cur = p;
          ++x;
        }
        uint64_t run = Run(row, x, width, p);
        while (x == width && y + 1 < count && rows[y + 1][0] == p) {
          row = rows[++y];
          x = 0;
          run += Run(row, x, width, p);
        }
        cur = TakeRun(cur, run);
        continue;
      }
      ++x;
      if (const int code = next_[cur][p]; code != 0) {
        cur = code;
        continue;
      }
      Miss(cur, p);
      cur = p;
    }
    Emit(cur);
    Emit(kEnd);
    for (; bits_ > 0; bits_ -= 8, acc_ >>= 8) codes_[size_++] = static_cast<uint8_t>(acc_);
    bits_ = 0;
    acc_ = 0;
    // In blocks of 255 bytes, each after its length, then an empty one.
    for (size_t at = 0; at < size_; at += 255) {
      const size_t n = std::min<size_t>(255, size_ - at);
      out_.push_back(static_cast<uint8_t>(n));
      out_.insert(out_.end(), codes_.begin() + static_cast<std::ptrdiff_t>(at),
                  codes_.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    out_.push_back(0);
  }

 private:
  static constexpr int kColourBits = 4;
  static constexpr int kClear = 1 << kColourBits, kEnd = kClear + 1, kFirst = kClear + 2;
  static constexpr int kLastCode = 4095;
  static constexpr uint64_t kOnes = 0x0101010101010101ull;

  static uint64_t Word(const uint8_t* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
  }

  // The pixels equal to p from x on in the row, x moved past them.
  static uint64_t Run(const uint8_t* row, int& x, int width, uint8_t p) {
    const int from = x;
    const uint64_t all = kOnes * p;
    while (x + 16 <= width && ((Word(row + x) ^ all) | (Word(row + x + 8) ^ all)) == 0) x += 16;
    while (x + 8 <= width && Word(row + x) == all) x += 8;
    while (x < width && row[x] == p) ++x;
    return static_cast<uint64_t>(x - from);
  }

  void Reset() {
    std::memset(next_, 0, sizeof next_[0] * static_cast<size_t>(std::min(running_, kLastCode + 1)));
    running_ = kFirst;
    width_ = kColourBits + 1;
    limit_ = 1 << width_;
    for (int c = 0; c < kClear; ++c) {
      runLength_[c] = 1;
      runColour_[c] = static_cast<uint8_t>(c);
      runCode_[c][1] = static_cast<uint16_t>(c);
      longest_[c] = 1;
    }
  }

  // The code in width_ bits, after those before it, the first bit lowest.
  void Emit(int code) {
    acc_ |= static_cast<uint64_t>(code) << bits_;
    bits_ += width_;
    if (bits_ >= 32) {
      for (int i = 0; i < 4; ++i) codes_[size_++] = static_cast<uint8_t>(acc_ >> (8 * i));
      acc_ >>= 32;
      bits_ -= 32;
    }
    if (running_ >= limit_) limit_ = 1 << ++width_;
  }

  // The string `cur` ends before p: cur goes out, and the string with p
  // becomes the next code, as the decoder takes it (or the full table starts
  // again). A string that is a code already (cut short before a run) gets a
  // second code, which goes unused.
  void Miss(int cur, uint8_t p) {
    Emit(cur);
    if (running_ >= kLastCode) {
      Emit(kClear);
      Reset();
      return;
    }
    const int code = running_++;
    if (next_[cur][p] != 0) return;
    next_[cur][p] = static_cast<uint16_t>(code);
    const bool run = runLength_[cur] != 0 && runColour_[cur] == p;
    runLength_[code] = static_cast<uint16_t>(run ? runLength_[cur] + 1 : 0);
    runColour_[code] = p;
    if (run) {
      runCode_[p][runLength_[code]] = static_cast<uint16_t>(code);
      longest_[p] = runLength_[code];
    }
  }

  // The string `cur`, a pure run, goes on with `run` more pixels of its
  // colour: the codes that match go out, a string a code longer each time;
  // the string that the run ends in.
  int TakeRun(int cur, uint64_t run) {
    const uint8_t c = runColour_[cur];
    uint64_t total = runLength_[cur] + run;
    while (total > longest_[c]) {
      const int longest = longest_[c];
      Miss(runCode_[c][longest], c);
      total -= static_cast<uint64_t>(longest);
    }
    return runCode_[c][total];
  }

  std::vector<uint8_t>& out_;
  std::vector<uint8_t> codes_;  // the codes' bytes: size_ of them
  size_t size_ = 0;
  uint64_t acc_ = 0;            // bits not yet in codes_, the first at bit 0
  int bits_ = 0;
  int running_ = kLastCode + 1;  // the next code; all of the table to clear first
  int width_ = 0, limit_ = 0;    // of a code, and the code that widens it
  uint16_t next_[kLastCode + 1][kClear];  // the code of a code's string and a pixel; 0: none
  uint16_t runLength_[kLastCode + 1];     // a code's string is runLength_ pixels of runColour_; 0: not so
  uint8_t runColour_[kLastCode + 1];
  uint16_t runCode_[kClear][kLastCode + 1];  // the code of each colour's run of a length
  uint16_t longest_[kClear];                 // each colour's longest run in the table
};

// 0, or the error number of the write that failed.
int WriteCollected() {
  const int err = WriteFully(gFd, gBytes.data(), gBytes.size());
  if (err == 0) gBytes.clear();
  return err;
}

// Drops the run without writing more; returns the file's name.
std::string Abandon() {
  gWriting = false;
  if (gFd >= 0) close(gFd);
  gFd = -1;
  gBytes.clear();
  return gPath;
}

[[noreturn]] void Failed(int err) {
  OutputFailed(Abandon(), err);
}

void Put16(uint16_t v) {
  gBytes.push_back(static_cast<uint8_t>(v & 0xFF));
  gBytes.push_back(static_cast<uint8_t>(v >> 8));
}

Lzw gLzw(gBytes);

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
  gRun.held = true;
  gRun.at = gBytes.size();
  gRun.delay = delay;
  gRun.box = box;
  // Its graphics control: the frame stays under the next (no disposal), no
  // transparent colour, the delay.
  gBytes.insert(gBytes.end(), {0x21, 0xF9, 4, 1 << 2});
  gRun.delayAt = gBytes.size();
  Put16(static_cast<uint16_t>(delay));
  gBytes.insert(gBytes.end(), {0xFF, 0});
  // The image: its place, no colour table of its own, not interlaced.
  gBytes.push_back(0x2C);
  for (int v : {left, top, width, height}) Put16(static_cast<uint16_t>(v));
  gBytes.push_back(0);
  const uint8_t* rows[kH];
  for (int y = 0; y < height; ++y) rows[y] = gCanvas + static_cast<size_t>(StretchedRow(top + y)) * kScreenWidth + left;
  gLzw.Encode(rows, height, width);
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
      gBytes[gRun.delayAt] = static_cast<uint8_t>(shortened & 0xFF);
      gBytes[gRun.delayAt + 1] = static_cast<uint8_t>(shortened >> 8);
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
  gBytes.push_back(0x3B);
  gWriting = false;
  int err = WriteCollected();
  if (close(gFd) != 0 && err == 0) err = errno;
  gFd = -1;
  gBytes.clear();
  return err;
}

// On a way out with the surface still open (a fault, Ctrl-Break) the frames
// shown so far still make a complete file. The exit status stays.
void FinishAtExit(int) {
  if (!gWriting) return;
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

  gWriting = true;
  // GIF89a, the screen of 640 x 480 with the 16 colours (8-bit resolution,
  // background 0), then the application extension NETSCAPE2.0: loop forever.
  const char kSignature[] = "GIF89a";
  gBytes.assign(kSignature, kSignature + 6);
  Put16(kW);
  Put16(kH);
  gBytes.insert(gBytes.end(), {0x80 | 7 << 4 | 3, 0, 0});
  for (const Rgb& c : kPaletteRgb) gBytes.insert(gBytes.end(), {c.r, c.g, c.b});
  const char kLoop[] = "\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00";
  gBytes.insert(gBytes.end(), kLoop, kLoop + sizeof kLoop - 1);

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
  if (!gWriting) BeginRun();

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
  if (!gWriting) return;
  if (int err = Finish(); err != 0) Failed(err);
}
