// The web page's display: the page's canvas (640x350 pixels, shown at 4:3)
// painted from the picture, its keyboard feeding the key queue, the speaker
// as a Web Audio square wave, and the page told when the printer file grows.
// Every wait yields to the browser (Asyncify), so the page stays live while
// the program runs its loop as on the desktop. A run without a canvas (the
// page's hidden report) shows nothing and takes no keys, but still yields.
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backends/backend.h"
#include "platform/backends/key_queue.h"
#include "platform/backends/browser_keys.h"
#include "platform/screen.h"

// The page side, in web/browser_display.js: the canvas, the page's timers
// and animation frames, Web Audio and full screen. It tells the page of the
// run (Module.onStart, onPrintout, onEnd) and takes the page's closing.
extern "C" {
// Starts the page side of a run: 1 when the page gave it a screen (a canvas,
// which then also gets the keyboard), 0 for a run without one.
int sc_page_start();
// The page has ended the run (or stopped it): 1.
int sc_page_closed();
// The animation frames seen so far.
int sc_page_frames();
// Puts the canvas's pixels of the rectangle (x, y, w, h) from a 640x350 RGBA
// picture.
void sc_page_paint(const uint8_t* rgba, int x, int y, int w, int h);
// Waits `ms` milliseconds on the page's timer, less when a key comes
// (sc_page_wake).
void sc_page_wait(int ms);
// Waits for the next animation frame and goes on inside it, before it is
// drawn: 1. A hidden page has no frames: 0 after a while.
int sc_page_next_frame();
void sc_page_wake();
// Sound is allowed once the user has pressed a key or clicked.
void sc_page_unlock_audio();
void sc_page_tone(unsigned hz);
void sc_page_no_tone();
void sc_page_toggle_fullscreen();
// Tells the page when the printer file has grown.
void sc_page_printed();
// The screen's text mirror: a line said, and the current line (UTF-8, with
// the language of the screens' texts).
void sc_page_say(const char* utf8, const char* lang);
void sc_page_current_line(const char* utf8, const char* lang);
void sc_page_end(int status);
}

namespace {

// The palette as the canvas's bytes R, G, B, A in one little-endian word.
constexpr std::array<uint32_t, 16> MakeRgbaPalette() {
  std::array<uint32_t, 16> rgba{};
  for (size_t i = 0; i < rgba.size(); ++i)
    rgba[i] = 0xFF000000u | (uint32_t{kPaletteRgb[i].b} << 16) | (uint32_t{kPaletteRgb[i].g} << 8) | kPaletteRgb[i].r;
  return rgba;
}
constexpr std::array<uint32_t, 16> kRgba = MakeRgbaPalette();

class BrowserBackend final : public DisplayBackend {
 public:
  BrowserBackend() : rgba_(static_cast<size_t>(kScreenWidth) * kScreenHeight), start_(emscripten_get_now()) {
    gBrowser = this;
    screen_ = sc_page_start() != 0;
  }

  ~BrowserBackend() override { gBrowser = nullptr; }

  // Keys from the page itself (its on-screen keys, a link's values): into
  // the same queue as the keyboard's.
  static void PageKeys(std::string_view bytes) {
    if (gBrowser == nullptr || gBrowser->ended_) return;
    sc_page_unlock_audio();
    gBrowser->keys_.Add(bytes);
    sc_page_wake();
  }

  // Runs inside the page's key event (web/browser_display.js): what it
  // decides here (the default action, full screen, sound) needs the user's
  // gesture. True when the key is the program's.
  static bool KeyDown(const BrowserKey& key, bool repeat) {
    if (gBrowser == nullptr || gBrowser->ended_) return false;
    BrowserBackend* self = gBrowser;
    sc_page_unlock_audio();
    MappedKey m = MapBrowserKey(key);
    switch (m.action) {
      case KeyAction::None:
        return false;
      case KeyAction::Bytes:
        self->keys_.Add(m.bytes);
        break;
      case KeyAction::Break:
        self->keys_.breakTyped = true;
        break;
      case KeyAction::ToggleFullScreen:
        if (!repeat) sc_page_toggle_fullscreen();
        break;
      case KeyAction::Hold:
        if (!repeat) RequestHold(HoldRequest::Toggle);
        break;
      case KeyAction::Step: RequestHold(HoldRequest::Step); break;
    }
    sc_page_wake();
    return true;
  }

  bool Watched() const override { return true; }

  // With `atRefresh` the picture is painted inside the animation frame after
  // the one that showed the picture before, so each stays up for a refresh
  // at least.
  void Show(const uint8_t* picture, std::span<const PictureArea> changed, bool atRefresh) override {
    if (!screen_) return;
    bool inFrame = false;
    if (atRefresh) {
      while (sc_page_frames() < readyFrame_) {
        inFrame = sc_page_next_frame() != 0;
        if (!inFrame) break;  // a hidden page
      }
    }
    // The areas' pixels, then their bounding box painted at once.
    int left = kScreenWidth, top = kScreenHeight, right = 0, bottom = 0;
    for (const PictureArea& area : changed) {
      for (int y = area.y; y < area.y + area.h; ++y) {
        const uint8_t* in = picture + static_cast<size_t>(y) * kScreenWidth;
        uint32_t* out = rgba_.data() + static_cast<size_t>(y) * kScreenWidth;
        for (int x = area.x; x < area.x + area.w; ++x) out[x] = kRgba[in[x] & 15];
      }
      left = std::min(left, area.x), top = std::min(top, area.y);
      right = std::max(right, area.x + area.w), bottom = std::max(bottom, area.y + area.h);
    }
    if (right > left) sc_page_paint(reinterpret_cast<const uint8_t*>(rgba_.data()), left, top, right - left, bottom - top);
    // Painted inside a frame, the picture is drawn with that frame; else with
    // the next one, and the frame after may replace it.
    if (atRefresh) readyFrame_ = sc_page_frames() + (inFrame ? 1 : 2);
  }

  bool ShowsAtRefresh() const override { return true; }

  double NowMs() override { return emscripten_get_now() - start_; }

  // Waits on the page's timer, woken early by a key; the printer panel is
  // brought up to date at every wait.
  void Wait(double untilMs) override {
    sc_page_printed();
    const double left = untilMs - NowMs();
    sc_page_wait(left <= 0 ? 0 : left > kLongestWaitMs ? kLongestWaitMs : static_cast<int>(std::ceil(left)));
  }

  std::optional<int> TakeKey() override { return keys_.Take(); }
  bool TakeBreak() override { return keys_.TakeBreak(); }
  void DropKeys() override { keys_ = KeyQueue{}; }
  // The page has ended the run (a new one starts in its place).
  bool Closed() override { return sc_page_closed() != 0; }

  void Tone(unsigned hz) override { sc_page_tone(hz); }
  void NoTone() override { sc_page_no_tone(); }

  // A run with a screen mirrors its text for the page's screen reader view
  // and the line under the screen.
  bool MirrorsText() const override { return screen_; }
  void SayLine(std::string_view utf8, std::string_view lang) override {
    sc_page_say(std::string(utf8).c_str(), std::string(lang).c_str());
  }
  void ShowCurrentLine(std::string_view utf8, std::string_view lang) override {
    sc_page_current_line(std::string(utf8).c_str(), std::string(lang).c_str());
  }

  // The canvas keeps the last screen; the page says that the program has
  // ended. The process's exit then leaves the program's stack (the runtime
  // throws it away: Emscripten's ExitStatus), so that no end waits.
  void Shutdown(int status) override {
    ended_ = true;
    sc_page_printed();
    sc_page_end(status);
  }

 private:
  static constexpr int kLongestWaitMs = 250;

  std::vector<uint32_t> rgba_;
  double start_;
  int readyFrame_ = 0;  // the animation frame from which a new page may be shown

  KeyQueue keys_;
  bool screen_ = false;  // the page gave the run a canvas
  bool ended_ = false;

  static inline BrowserBackend* gBrowser = nullptr;
};

}  // namespace

// The page's keys: a text of key bytes as the keyboard's would be (Enter 13,
// Backspace 8, Esc 27).
extern "C" EMSCRIPTEN_KEEPALIVE void sc_page_keys(const char* text) { BrowserBackend::PageKeys(text); }

// A key-down event of the canvas, as the browser reports it: 1 when it is
// the program's (the page then takes no default action). `flags`: 1 Shift,
// 2 Ctrl, 4 Alt, 8 Meta, 16 a repeat.
extern "C" EMSCRIPTEN_KEEPALIVE int sc_page_key_down(const char* key, const char* code, int flags) {
  return BrowserBackend::KeyDown({key, code, (flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0, (flags & 8) != 0},
                                 (flags & 16) != 0)
             ? 1
             : 0;
}

DisplayBackend* MakeBrowserBackend() { return new BrowserBackend(); }
