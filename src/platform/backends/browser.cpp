// The web page's display: the canvas `screen` (640x350 pixels, shown at 4:3)
// painted from gScreen, the page's keyboard feeding the key queue, the
// speaker as a Web Audio square wave, and the printer file shown beside the
// screen. Every wait yields to the browser (Asyncify), so the page stays
// live while the program runs its loop as on the desktop.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/backends/backend.h"
#include "platform/backends/key_queue.h"
#include "platform/backends/browser_keys.h"
#include "platform/backends/paint.h"
#include "platform/cp866.h"
#include "platform/pace.h"
#include "platform/screen.h"

// The page side. State lives in `scPage` on the page's global object;
// window.slidercrank is what the page promises to scripts.
// clang-format off
EM_JS(void, sc_page_start, (const uint32_t* cp866, const char* printerFile), {
  var page = globalThis.scPage = {
    canvas: document.getElementById('screen'),
    frames: 0,           // animation frames seen
    wake: null,          // ends the current wait early (a key came)
    audio: null, oscillator: null, hz: 0,
    printerFile: UTF8ToString(printerFile),
    printed: new Uint8Array(0),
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
    try { return FS.readFile(page.printerFile); } catch (e) { return new Uint8Array(0); }
  };
  var tick = function() { page.frames++; requestAnimationFrame(tick); };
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
  var sc = globalThis.slidercrank = globalThis.slidercrank || {};
  sc.status = null;
  sc.printout = function() { return page.readPrintout(); };
  if (sc.onStart) sc.onStart();
});

EM_JS(int, sc_page_frames, (), { return scPage.frames; });

EM_JS(void, sc_page_paint, (const uint8_t* rgba), {
  var page = scPage;
  if (!page.image) page.image = page.context.createImageData(640, 350);
  page.image.data.set(HEAPU8.subarray(rgba, rgba + 640 * 350 * 4));
  page.context.putImageData(page.image, 0, 0);
});

// Waits `ms` milliseconds, less when a key comes.
EM_ASYNC_JS(void, sc_page_wait, (int ms), {
  await new Promise(function(resolve) {
    var timer = setTimeout(function() { scPage.wake = null; resolve(); }, ms);
    scPage.wake = function() { clearTimeout(timer); scPage.wake = null; resolve(); };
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

EM_JS(void, sc_page_wake, (), { if (scPage.wake) scPage.wake(); });

EM_JS(void, sc_page_unlock_audio, (), { scPage.unlockAudio(); });

EM_JS(void, sc_page_tone, (unsigned hz), {
  var page = scPage;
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
  var page = scPage;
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
      var target = document.getElementById('display') || scPage.canvas;
      target.requestFullscreen().then(function() { scPage.canvas.focus({preventScroll: true}); }, function() {});
    }
  } catch (e) {}
});

// Shows the printer file as text when it has grown.
EM_JS(void, sc_page_show_printout, (), {
  var page = scPage;
  var size = 0;
  try { size = FS.stat(page.printerFile).size; } catch (e) { return; }
  if (size === page.printed.length) return;
  var bytes = page.printed = page.readPrintout();
  var text = page.decode(bytes);
  if (globalThis.slidercrank.onPrintout) globalThis.slidercrank.onPrintout(bytes, text);
});

EM_JS(void, sc_page_end, (int status), {
  globalThis.slidercrank.status = status;
  if (globalThis.slidercrank.onEnd) globalThis.slidercrank.onEnd(status);
});

// Never returns: the program has ended, the page stays as it is.
EM_ASYNC_JS(void, sc_page_halt, (), { await new Promise(function() {}); });
// clang-format on

namespace {

constexpr const char* kPrinterFile = "LPT1.PRN";

class BrowserBackend final : public DisplayBackend {
 public:
  BrowserBackend() : argb_(static_cast<size_t>(kScreenWidth) * kScreenHeight), start_(emscripten_get_now()) {
    std::vector<uint32_t> table(256);
    for (int b = 0; b < 256; ++b) table[b] = Cp866ToUnicode(static_cast<uint8_t>(b));
    sc_page_start(table.data(), kPrinterFile);
    emscripten_set_keydown_callback("#screen", this, true, &BrowserBackend::OnKeyDown);
    PresentNow();
  }

  int WaitKey() override {
    for (;;) {
      if (const std::optional<int> k = keys_.Take()) return *k;
      Refresh();
      sc_page_wait(static_cast<int>(MsToNextBlink()));
    }
  }

  bool TakeBreak() override { return keys_.TakeBreak(); }

  void Pause(uint32_t ms) override {
    const double end = Now() + ms;
    Refresh();
    if (ms == 0) {
      sc_page_wait(0);  // the page takes its events
      return;
    }
    for (;;) {
      double left = end - Now();
      if (left <= 0) return;
      sc_page_wait(static_cast<int>(std::clamp<double>(left, 1, static_cast<double>(MsToNextBlink()))));
      Refresh();
    }
  }

  uint64_t NowMs() override { return static_cast<uint64_t>(Now()); }

  void Tone(unsigned hz) override { sc_page_tone(hz); }
  void NoTone() override { sc_page_no_tone(); }

  // A new visual page is shown at the next animation frame after the one
  // that showed the page before, so each stays up for a refresh at least.
  // Other changes are painted at most once a refresh; what is left over is
  // painted by the next wait.
  void Present() override {
    if (ended_) return;
    if (gScreen.pagesShown == shownPages_) {
      if (Now() - lastPresent_ >= kRefreshMs && NeedsPresent()) PresentNow();
      return;
    }
    bool inFrame = false;
    while (sc_page_frames() < readyFrame_) {
      inFrame = sc_page_next_frame() != 0;
      if (!inFrame) break;  // a hidden page
    }
    PresentNow();
    // Painted inside a frame, the page is drawn with that frame; else with
    // the next one, and the frame after may replace it.
    readyFrame_ = sc_page_frames() + (inFrame ? 1 : 2);
  }

  bool GraphicsAvailable() override { return true; }

  // A person watches: the title's scattered pixels differ from run to run.
  uint64_t Seed() override {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count());
  }

  // The canvas keeps the last screen; the page says that the program has
  // ended. The program's stack stays suspended for good.
  void Shutdown(int status, bool) override {
    sc_page_no_tone();
    PresentNow(/*cursor=*/false);
    ended_ = true;
    sc_page_show_printout();
    sc_page_end(status);
    sc_page_halt();
  }

 private:
  double Now() const { return emscripten_get_now() - start_; }

  bool CursorOn() { return (NowMs() / kCursorBlinkMs) % 2 == 0; }

  bool NeedsPresent() {
    if (gScreen.changes != shownChanges_ || gScreen.pagesShown != shownPages_) return true;
    return !gScreen.graphics && (gScreen.lineInput && CursorOn()) != shownCursor_;
  }

  int64_t MsToNextBlink() {
    if (gScreen.graphics || !gScreen.lineInput) return 250;
    return static_cast<int64_t>(kCursorBlinkMs - NowMs() % kCursorBlinkMs) + 1;
  }

  // Brings the canvas and the printout up to date.
  void Refresh() {
    if (NeedsPresent()) PresentNow();
    sc_page_show_printout();
  }

  void PresentNow(bool cursorAllowed = true) {
    const bool cursor = cursorAllowed && !gScreen.graphics && gScreen.lineInput && CursorOn();
    PaintScreen(gScreen, cursor, argb_.data(), kScreenWidth);
    for (uint32_t& p : argb_)  // 0xAARRGGBB to the canvas's bytes R, G, B, A
      p = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
    sc_page_paint(reinterpret_cast<const uint8_t*>(argb_.data()));
    shownCursor_ = cursor;
    shownChanges_ = gScreen.changes;
    shownPages_ = gScreen.pagesShown;
    lastPresent_ = Now();
  }

  // Runs inside the page's key event: what it decides here (the default
  // action, full screen, sound) needs the user's gesture.
  static EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void* user) {
    auto* self = static_cast<BrowserBackend*>(user);
    if (self->ended_) return EM_FALSE;
    sc_page_unlock_audio();
    BrowserMappedKey m = MapBrowserKey({e->key, e->code, e->shiftKey != 0, e->ctrlKey != 0, e->altKey != 0,
                                        e->metaKey != 0});
    switch (m.action) {
      case BrowserKeyAction::None:
        return EM_FALSE;
      case BrowserKeyAction::Bytes:
        self->keys_.Add(m.bytes);
        break;
      case BrowserKeyAction::Break:
        self->keys_.breakTyped = true;
        break;
      case BrowserKeyAction::ToggleFullScreen:
        if (e->repeat == 0) sc_page_toggle_fullscreen();
        break;
    }
    sc_page_wake();
    return EM_TRUE;
  }

  std::vector<uint32_t> argb_;
  double start_;
  double lastPresent_ = -1e9;
  int readyFrame_ = 0;  // the animation frame from which a new page may be shown

  KeyQueue keys_;
  bool ended_ = false;

  bool shownCursor_ = false;
  uint32_t shownChanges_ = 0;
  uint32_t shownPages_ = 0;
};

}  // namespace

DisplayBackend* MakeBrowserBackend() { return new BrowserBackend(); }
