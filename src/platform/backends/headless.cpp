// The headless display: keys from standard input (or a test's string),
// virtual time, no window. Snapshots and the trace make its screens visible.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <utility>

#include "platform/backends/backend.h"
#include "platform/cp866.h"
#include "platform/signals.h"
#include "platform/utf8.h"

namespace {

class HeadlessBackend final : public DisplayBackend {
 public:
  HeadlessBackend(bool graphics, std::optional<std::string> input) : graphics_(graphics) {
    if (input) {
      buffer_ = std::move(*input);
      fromStdin_ = false;
    }
  }

  bool Watched() const override { return false; }
  bool GraphicsAvailable() const override { return graphics_; }
  void Show(const uint8_t*, std::span<const PictureArea>, bool) override {}

  double NowMs() override { return clock_; }

  // Time passes only by waiting for it. Waiting for an event alone is
  // waiting for input.
  void Wait(double untilMs) override {
    if (untilMs != kForever) {
      clock_ = std::max(clock_, untilMs);
      return;
    }
    while (pos_ == buffer_.size() && fromStdin_ && !eof_ && !StopRequested()) {
      pollfd in = {STDIN_FILENO, POLLIN, 0};
      if (poll(&in, 1, 250) > 0) return;  // a signal interrupts the wait (or ends it within the timeout)
    }
  }

  std::optional<int> TakeKey() override {
    if (pos_ == buffer_.size() && givenBack_ < 0 && fromStdin_ && !eof_ && !InputReady()) return std::nullopt;
    return NextKey();
  }

  bool TakeBreak() override { return false; }  // Ctrl-Break comes in the key stream
  void DropKeys() override {}                   // nobody types ahead of a script
  void Tone(unsigned) override {}
  void NoTone() override {}
  void Shutdown(int) override {}

 private:
  static bool InputReady() {
    pollfd in = {STDIN_FILENO, POLLIN, 0};
    return poll(&in, 1, 0) > 0;
  }

  // The next key from the input; kKeyBreak at its end.
  int NextKey() {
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
  double clock_ = 0;
};

}  // namespace

DisplayBackend* MakeHeadlessBackend(bool graphics, std::optional<std::string> input) {
  return new HeadlessBackend(graphics, std::move(input));
}
