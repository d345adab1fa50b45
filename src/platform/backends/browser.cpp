// The web page's display: the canvas `screen` (640x350 pixels, shown at 4:3)
// painted from the picture, the page's keyboard feeding the key queue, the
// speaker as a Web Audio square wave, and the printer file shown beside the
// screen. Every wait yields to the browser (Asyncify), so the page stays
// live while the program runs its loop as on the desktop.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/backends/backend.h"
#include "platform/backends/key_queue.h"
#include "platform/backends/browser_keys.h"
#include "platform/cp866.h"
#include "platform/screen.h"
#include "platform/settings.h"

// The page side. The state of a run lives in `Module.scPage` (and, for
// scripts, in globalThis.scPage while it is the latest run); the page that
// made the module hears of the run through Module.onStart, onPrintout(bytes,
// text) and onEnd(status), and may end it with Module.close(). The printer
// file is the page's Module.printerFile (web/printer_file.js).
// clang-format off
EM_JS(void, sc_page_start, (const uint32_t* cp866), {
  var page = Module['scPage'] = globalThis.scPage = {
    canvas: document.getElementById('screen'),
    frames: 0,           // animation frames seen
    wake: null,          // ends the current wait early (a key came)
    closed: false,       // the page has ended the run
    ended: false,
    audio: null, oscillator: null, hz: 0,
    printed: 0,          // printer file bytes shown
    decode: null,
  };
  page.context = page.canvas.getContext('2d', {alpha: false});
  var table = [];
  for (var i = 0; i < 256; ++i) table.push(String.fromCodePoint(HEAPU32[(cp866 >> 2) + i]));
  page.decode = function(bytes) {
    var s = "";
    for (var i = 0; i < bytes.length; ++i) s += table[bytes[i]];
    return s;
  };
  page.readPrintout = function() {
    var file = Module['printerFile'];
    return file.bytes.slice(0, file.size);
  };
  var tick = function() {
    page.frames++;
    if (!page.ended) requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
  // Sound is allowed once the user has pressed a key or clicked.
  page.unlockAudio = function() {
    try {
      if (!page.audio) {
        var Context = globalThis.AudioContext || globalThis.webkitAudioContext;
        if (!Context) return;
        page.audio = new Context();
      }
      if (page.audio.state === 'suspended') page.audio.resume();
    } catch (e) {}
  };
  page.canvas.addEventListener('mousedown', function() { page.canvas.focus({preventScroll: true}); page.unlockAudio(); });
  page.canvas.focus({preventScroll: true});
  Module['close'] = function() {
    page.closed = true;
    if (page.wake) page.wake();
  };
  if (Module['onStart']) Module['onStart']();
});

EM_JS(int, sc_page_closed, (), { return Module['scPage'].closed ? 1 : 0; });

EM_JS(int, sc_page_frames, (), { return Module['scPage'].frames; });

// Puts the canvas's pixels of the rectangle (x, y, w, h) from a 640x350 RGBA
// picture.
EM_JS(void, sc_page_paint, (const uint8_t* rgba, int x, int y, int w, int h), {
  var page = Module['scPage'];
  if (!page.image || page.image.data.buffer !== HEAPU8.buffer)  // the first paint, or the memory has grown
    page.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 350 * 4), 640, 350);
  page.context.putImageData(page.image, 0, 0, x, y, w, h);
});

// Waits `ms` milliseconds, less when a key comes.
EM_ASYNC_JS(void, sc_page_wait, (int ms), {
  await new Promise(function(resolve) {
    var timer = setTimeout(function() { Module['scPage'].wake = null; resolve(); }, ms);
    Module['scPage'].wake = function() { clearTimeout(timer); Module['scPage'].wake = null; resolve(); };
  });
});

// Waits for the next animation frame and goes on inside it, before it is
// drawn: 1. A hidden page has no frames: 0 after a while.
EM_ASYNC_JS(int, sc_page_next_frame, (), {
  return await new Promise(function(resolve) {
    var done = false;
    requestAnimationFrame(function() { if (!done) { done = true; resolve(1); } });
    setTimeout(function() { if (!done) { done = true; resolve(0); } }, 100);
  });
});

EM_JS(void, sc_page_wake, (), { if (Module['scPage'].wake) Module['scPage'].wake(); });

EM_JS(void, sc_page_unlock_audio, (), { Module['scPage'].unlockAudio(); });

EM_JS(void, sc_page_tone, (unsigned hz), {
  var page = Module['scPage'];
  page.hz = hz;
  try {
    if (!page.audio || page.audio.state !== 'running') return;  // silent until the user's first key or click
    if (!page.oscillator) {
      var gain = page.audio.createGain();
      gain.gain.value = 0.08;
      gain.connect(page.audio.destination);
      page.oscillator = page.audio.createOscillator();
      page.oscillator.type = 'square';
      page.oscillator.connect(gain);
      page.oscillator.frequency.value = hz;
      page.oscillator.start();
      page.gain = gain;
    } else {
      page.oscillator.frequency.value = hz;
    }
  } catch (e) {}
});

EM_JS(void, sc_page_no_tone, (), {
  var page = Module['scPage'];
  page.hz = 0;
  try {
    if (page.oscillator) {
      page.oscillator.stop();
      page.oscillator.disconnect();
      page.gain.disconnect();
    }
  } catch (e) {}
  page.oscillator = null;
});

EM_JS(void, sc_page_toggle_fullscreen, (), {
  try {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else {
      var target = document.getElementById('display') || Module['scPage'].canvas;
      target.requestFullscreen().then(function() { Module['scPage'].canvas.focus({preventScroll: true}); }, function() {});
    }
  } catch (e) {}
});

// Shows the printer file as text when it has grown.
EM_JS(void, sc_page_show_printout, (), {
  var page = Module['scPage'];
  if (Module['printerFile'].size === page.printed) return;
  var bytes = page.readPrintout();
  page.printed = bytes.length;
  if (Module['onPrintout']) Module['onPrintout'](bytes, page.decode(bytes));
});

EM_JS(void, sc_page_end, (int status), {
  var page = Module['scPage'];
  page.ended = true;
  try {
    if (page.audio) page.audio.close();
  } catch (e) {}
  page.audio = null;
  if (Module['onEnd']) Module['onEnd'](status);
});

// clang-format on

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
    std::vector<uint32_t> table(256);
    for (int b = 0; b < 256; ++b) table[b] = Cp866ToUnicode(static_cast<uint8_t>(b));
    sc_page_start(table.data());  // the page has no printer setting: the printer file is kDefaultPrinterFile
    emscripten_set_keydown_callback("#screen", this, true, &BrowserBackend::OnKeyDown);
    gBrowser = this;
  }

  ~BrowserBackend() override { gBrowser = nullptr; }

  // Keys from the page itself (its on-screen keys, a link's values): into
  // the same queue as the keyboard's.
  static void PageKeys(std::string_view bytes, bool breakTyped) {
    if (gBrowser == nullptr || gBrowser->ended_) return;
    sc_page_unlock_audio();
    if (breakTyped) gBrowser->keys_.breakTyped = true;
    gBrowser->keys_.Add(bytes);
    sc_page_wake();
  }

  bool Watched() const override { return true; }

  // With `atRefresh` the picture is painted inside the animation frame after
  // the one that showed the picture before, so each stays up for a refresh
  // at least.
  void Show(const uint8_t* picture, PictureArea changed, bool atRefresh) override {
    bool inFrame = false;
    if (atRefresh) {
      while (sc_page_frames() < readyFrame_) {
        inFrame = sc_page_next_frame() != 0;
        if (!inFrame) break;  // a hidden page
      }
    }
    for (int y = changed.y; y < changed.y + changed.h; ++y) {
      const uint8_t* in = picture + static_cast<size_t>(y) * kScreenWidth;
      uint32_t* out = rgba_.data() + static_cast<size_t>(y) * kScreenWidth;
      for (int x = changed.x; x < changed.x + changed.w; ++x) out[x] = kRgba[in[x] & 15];
    }
    sc_page_paint(reinterpret_cast<const uint8_t*>(rgba_.data()), changed.x, changed.y, changed.w, changed.h);
    // Painted inside a frame, the picture is drawn with that frame; else with
    // the next one, and the frame after may replace it.
    if (atRefresh) readyFrame_ = sc_page_frames() + (inFrame ? 1 : 2);
  }

  bool ShowsAtRefresh() const override { return true; }

  double NowMs() override { return emscripten_get_now() - start_; }

  // Waits on the page's timer, woken early by a key; the printer panel is
  // brought up to date at every wait.
  void Wait(double untilMs) override {
    sc_page_show_printout();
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

  // The canvas keeps the last screen; the page says that the program has
  // ended. The process's exit then leaves the program's stack (the runtime
  // throws it away: Emscripten's ExitStatus), so that no end waits; the
  // page may still call the module.
  void Shutdown(int status) override {
    ended_ = true;
    sc_page_show_printout();
    sc_page_end(status);
  }

 private:
  static constexpr int kLongestWaitMs = 250;

  // Runs inside the page's key event: what it decides here (the default
  // action, full screen, sound) needs the user's gesture.
  static EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void* user) {
    auto* self = static_cast<BrowserBackend*>(user);
    if (self->ended_) return EM_FALSE;
    sc_page_unlock_audio();
    MappedKey m = MapBrowserKey({e->key, e->code, e->shiftKey != 0, e->ctrlKey != 0, e->altKey != 0,
                                 e->metaKey != 0});
    switch (m.action) {
      case KeyAction::None:
        return EM_FALSE;
      case KeyAction::Bytes:
        self->keys_.Add(m.bytes);
        break;
      case KeyAction::Break:
        self->keys_.breakTyped = true;
        break;
      case KeyAction::ToggleFullScreen:
        if (e->repeat == 0) sc_page_toggle_fullscreen();
        break;
      case KeyAction::Hold:
        if (e->repeat == 0) RequestHold(HoldRequest::Toggle);
        break;
      case KeyAction::Step: RequestHold(HoldRequest::Step); break;
    }
    sc_page_wake();
    return EM_TRUE;
  }

  std::vector<uint32_t> rgba_;
  double start_;
  int readyFrame_ = 0;  // the animation frame from which a new page may be shown

  KeyQueue keys_;
  bool ended_ = false;

  static inline BrowserBackend* gBrowser = nullptr;
};

}  // namespace

// The page's keys: `n` key bytes as the keyboard's would be (Enter 13,
// Backspace 8, Esc 27, a two-byte key as 0 and its scan code).
extern "C" EMSCRIPTEN_KEEPALIVE void sc_page_keys(const char* bytes, int n) {
  BrowserBackend::PageKeys(std::string_view(bytes, static_cast<size_t>(n)), false);
}

// The page's stop key: Ctrl-Break.
extern "C" EMSCRIPTEN_KEEPALIVE void sc_page_break() { BrowserBackend::PageKeys({}, true); }

DisplayBackend* MakeBrowserBackend() { return new BrowserBackend(); }
