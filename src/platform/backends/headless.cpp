// The headless display: keys from standard input (or a test's string),
// virtual time, no window. Snapshots and the trace make its screens visible.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <utility>

#include "platform/backends/backend.h"
#include "platform/cp866.h"
#include "platform/pace.h"
#include "platform/screen.h"
#include "platform/signals.h"
#include "platform/utf8.h"

namespace {

class HeadlessBackend final : public DisplayBackend {
 public:
  HeadlessBackend(bool graphics, std::optional<std::string> input)
      : graphics_(graphics), pagesSeen_(gScreen.pagesShown) {
    if (input) {
      buffer_ = std::move(*input);
      fromStdin_ = false;
    }
  }

  int WaitKey() override {
    for (;;) {
      int b = NextByte();
      if (b < 0) return kKeyBreak;  // end of input
      if (rawNext_) {                // the scan code after a 0
        rawNext_ = false;
        return b;
      }
      if (afterCr_) {
        afterCr_ = false;
        if (b == '\n') continue;  // CR LF counts once
      }
      switch (b) {
        case 0: rawNext_ = true; return 0;
        case 3: return kKeyBreak;
        case '\r': afterCr_ = true; return 13;
        case '\n': return 13;
        case 127: return 8;
        default: break;
      }
      if (b < 0x80) return b;
      return DecodeKey(b);
    }
  }

  bool TakeBreak() override { return false; }  // Ctrl-Break comes in the key stream
  void Pause(uint32_t ms) override { clock_ += ms; }
  uint64_t NowMs() override { return clock_; }
  void Tone(unsigned) override {}
  void NoTone() override {}
  // With SLIDERCRANK_PACE given, each newly shown page stays up for its
  // pace in virtual time, so the trace shows the pacing.
  void Present() override {
    if (!PaceGiven() || gScreen.pagesShown == pagesSeen_) return;
    pagesSeen_ = gScreen.pagesShown;
    heldMs_ += PageHoldMs();
    const auto whole = static_cast<uint64_t>(heldMs_);
    clock_ += whole;
    heldMs_ -= static_cast<double>(whole);
  }
  bool GraphicsAvailable() override { return graphics_; }
  void Shutdown(int, bool) override {}

 private:
  // The next input byte, or -1 at the end of input or on a signal to stop.
  int NextByte() {
    if (givenBack_ >= 0) return std::exchange(givenBack_, -1);
    if (pos_ == buffer_.size()) {
      if (!fromStdin_ || eof_) return -1;
      buffer_.clear();
      pos_ = 0;
      char chunk[4096];
      ssize_t n = -1;
      for (;;) {
        if (StopRequested()) return -1;
        // A signal interrupts the wait (or, arriving just before it, ends it
        // within the timeout).
        pollfd in = {STDIN_FILENO, POLLIN, 0};
        const int ready = poll(&in, 1, 250);
        if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
        n = read(STDIN_FILENO, chunk, sizeof chunk);
        if (n >= 0 || errno != EINTR) break;
      }
      if (n <= 0) {
        eof_ = true;
        return -1;
      }
      buffer_.assign(chunk, static_cast<size_t>(n));
    }
    return static_cast<uint8_t>(buffer_[pos_++]);
  }

  // A character from its UTF-8 lead byte; '?' when malformed or without a
  // code page 866 form. A byte that cannot continue the sequence is given
  // back: it is the next key.
  int DecodeKey(int lead) {
    std::string bytes(1, static_cast<char>(lead));
    Utf8Char c = DecodeUtf8(bytes);
    while (c.status == Utf8Status::Cut) {
      int b = NextByte();
      if (b < 0) return '?';  // cut off by the end of input
      bytes += static_cast<char>(b);
      c = DecodeUtf8(bytes);
    }
    if (c.length < bytes.size()) givenBack_ = static_cast<uint8_t>(bytes.back());
    uint8_t byte;
    return c.status == Utf8Status::Ok && UnicodeToCp866(c.cp, byte) ? byte : '?';
  }

  bool graphics_;
  bool fromStdin_ = true;
  bool eof_ = false;
  std::string buffer_;
  size_t pos_ = 0;
  int givenBack_ = -1;  // a byte read ahead and given back
  bool rawNext_ = false;
  bool afterCr_ = false;
  uint64_t clock_ = 0;
  uint32_t pagesSeen_;
  double heldMs_ = 0;  // the part of a millisecond of page holds not yet on the clock
};

}  // namespace

DisplayBackend* MakeHeadlessBackend(bool graphics, std::optional<std::string> input) {
  return new HeadlessBackend(graphics, std::move(input));
}
