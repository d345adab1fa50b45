// The window display: one SDL window showing gScreen at the 4:3 shape of the
// PC screen, the keyboard feeding the key queue, the speaker as a square
// wave. Events are pumped at every call of the backend, so keys typed at any
// time stay queued and a closed window ends the program at once.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/backends/backend.h"
#include "platform/backends/key_queue.h"
#include "platform/console.h"
#include "platform/pace.h"
#include "platform/screen.h"
#include "platform/scripting/settings.h"
#include "platform/signals.h"
#include "platform/backends/window_keys.h"
#include "platform/backends/window_render.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kTitle = "slidercrank";

// The speaker: a square wave of the current frequency, 0 for silence.
struct Speaker {
  std::atomic<unsigned> hz{0};
  int sampleRate = 0;
  double phase = 0;  // in periods; touched by the audio thread only
};

void FillAudio(void* user, Uint8* stream, int len) {
  auto* speaker = static_cast<Speaker*>(user);
  auto* out = reinterpret_cast<int16_t*>(stream);
  const int count = len / static_cast<int>(sizeof(int16_t));
  const unsigned hz = speaker->hz.load(std::memory_order_relaxed);
  if (hz == 0) {
    std::fill(out, out + count, int16_t{0});
    speaker->phase = 0;
    return;
  }
  const double step = static_cast<double>(hz) / speaker->sampleRate;
  constexpr int16_t kLevel = 6000;
  for (int i = 0; i < count; ++i) {
    out[i] = speaker->phase < 0.5 ? kLevel : static_cast<int16_t>(-kLevel);
    speaker->phase += step;
    if (speaker->phase >= 1) speaker->phase -= 1;
  }
}

// Runs f with standard error sent to /dev/null: the display and sound
// libraries write their complaints about a missing server or device there,
// and a missing one only means no window or silence here.
template <typename F>
void Quietly(F f) {
  std::fflush(stderr);
  int savedErr = dup(STDERR_FILENO);
  int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (savedErr >= 0 && devNull >= 0) dup2(devNull, STDERR_FILENO);
  f();
  std::fflush(stderr);
  if (savedErr >= 0) {
    dup2(savedErr, STDERR_FILENO);
    close(savedErr);
  }
  if (devNull >= 0) close(devNull);
}

// SDL falls back on drivers that show nothing to anybody; they count as a
// window only when asked for by name.
bool RealDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  if (SDL_getenv("SDL_VIDEODRIVER") != nullptr) return true;
  for (const char* invisible : {"offscreen", "dummy", "evdev"})
    if (SDL_strcasecmp(driver, invisible) == 0) return false;
  return true;
}

class WindowBackend final : public DisplayBackend {
 public:
  explicit WindowBackend(const WindowParts& parts) : parts_(parts), start_(Clock::now()) {
    SDL_StartTextInput();
    OpenSpeaker();
    PresentNow();
  }

  int WaitKey() override {
    for (;;) {
      Pump();
      if (const std::optional<int> k = keys_.Take()) return *k;
      if (NeedsPresent()) PresentNow();
      SDL_WaitEventTimeout(nullptr, static_cast<int>(MsToNextBlink()));
    }
  }

  bool TakeBreak() override {
    Pump();
    return keys_.TakeBreak();
  }

  void Pause(uint32_t ms) override {
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      Pump();
      if (NeedsPresent()) PresentNow();
      auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
      if (left <= 0) return;
      SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<int64_t>(left, MsToNextBlink())));
    }
  }

  uint64_t NowMs() override {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count());
  }

  void Tone(unsigned hz) override {
    if (audio_ == 0) return;
    speaker_.hz = hz;
    SDL_PauseAudioDevice(audio_, 0);
  }

  void NoTone() override {
    if (audio_ == 0) return;
    speaker_.hz = 0;
    SDL_PauseAudioDevice(audio_, 1);
  }

  // A new visual page waits until the one before has been up for its pace
  // (PageHoldMs: one refresh unless SLIDERCRANK_PACE says otherwise): the
  // window's framebuffer has no vsync to wait for, so the clock paces. Other
  // changes are presented at most once a refresh; what is left over is drawn
  // by the next call that waits.
  void Present() override {
    if (closing_) return;
    Pump();
    if (gScreen.pagesShown == shownPages_) {
      if (MsSince(lastPresent_) >= kRefreshMs && NeedsPresent()) PresentNow();
      return;
    }
    const double hold = PageHoldMs();
    for (;;) {
      double left = hold - MsSince(lastPage_);
      if (left <= 0) break;
      if (left >= 2) {
        SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min(left - 1, 250.0)));
      } else {
        SDL_Delay(0);
      }
      Pump();
    }
    lastPage_ = Clock::now();  // the pace counts from the start of each present
    PresentNow();
  }

  bool GraphicsAvailable() override { return true; }

  uint64_t Seed() override {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count());
  }

  void Shutdown(int status, bool report) override {
    if (audio_ != 0) SDL_CloseAudioDevice(audio_);
    audio_ = 0;
    if (report && !closing_) ShowEnded(status);
    DestroyWindowParts(parts_);
    SDL_Quit();
  }

 private:
  double MsSince(Clock::time_point t) const {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
  }

  bool CursorOn() { return !ended_ && (NowMs() / kCursorBlinkMs) % 2 == 0; }

  // The program has ended with a report on the screen: the window keeps the
  // screen as it stands, says so in its title, and stays until a key is
  // pressed or it is closed. Keys typed before the end close nothing.
  void ShowEnded(int status) {
    ended_ = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) return;
    }
    char title[128];  // plain ASCII: a window manager under the C locale mangles the rest
    std::snprintf(title, sizeof title, "%s - ended, status %d (press a key to close)", kTitle, status);
    SDL_SetWindowTitle(parts_.window, title);
    stale_ = true;
    for (;;) {
      if (NeedsPresent()) PresentNow();
      if (SDL_WaitEventTimeout(&e, 250) == 0) continue;
      switch (e.type) {
        case SDL_QUIT:
          return;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_CLOSE) return;
          stale_ = true;
          break;
        case SDL_KEYDOWN: {
          if (e.key.repeat != 0 || ModifierKey(e.key.keysym.scancode)) break;
          MappedKey m = MapKeyDown({e.key.keysym.sym, e.key.keysym.scancode, e.key.keysym.mod});
          if (m.action != KeyAction::ToggleFullScreen) return;
          ToggleFullScreen();
          break;
        }
        default:
          break;
      }
    }
  }

  static bool ModifierKey(SDL_Scancode sc) {
    return (sc >= SDL_SCANCODE_LCTRL && sc <= SDL_SCANCODE_RGUI) || sc == SDL_SCANCODE_CAPSLOCK ||
           sc == SDL_SCANCODE_NUMLOCKCLEAR || sc == SDL_SCANCODE_SCROLLLOCK || sc == SDL_SCANCODE_MODE;
  }

  void ToggleFullScreen() {
    bool full = (SDL_GetWindowFlags(parts_.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(parts_.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    stale_ = true;
  }

  // The picture on screen is out of date: a change, an exposed window, or
  // the cursor's blink.
  bool NeedsPresent() {
    if (stale_ || gScreen.changes != shownChanges_ || gScreen.pagesShown != shownPages_) return true;
    return !gScreen.graphics && (gScreen.lineInput && CursorOn()) != shownCursor_;
  }

  int64_t MsToNextBlink() {
    if (gScreen.graphics || !gScreen.lineInput) return 250;
    return static_cast<int64_t>(kCursorBlinkMs - NowMs() % kCursorBlinkMs) + 1;
  }

  void PresentNow() {
    if (closing_) return;
    const bool cursor = !gScreen.graphics && gScreen.lineInput && CursorOn();
    PresentScreen(parts_, gScreen, cursor);
    shownCursor_ = cursor;
    shownChanges_ = gScreen.changes;
    shownPages_ = gScreen.pagesShown;
    stale_ = false;
    lastPresent_ = Clock::now();
  }

  void Pump() {
    if (closing_) return;
    if (StopRequested()) Close();  // a signal to stop ends the program as closing the window does
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          Close();
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_CLOSE) Close();
          if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
              e.window.event == SDL_WINDOWEVENT_RESTORED)
            stale_ = true;
          break;
        case SDL_KEYDOWN: {
          MappedKey m = MapKeyDown({e.key.keysym.sym, e.key.keysym.scancode, e.key.keysym.mod});
          swallowText_ = m.swallowText;
          if (m.action == KeyAction::Bytes) {
            keys_.Add(m.bytes);
          } else if (m.action == KeyAction::Break) {
            keys_.breakTyped = true;
          } else if (m.action == KeyAction::ToggleFullScreen && e.key.repeat == 0) {
            ToggleFullScreen();
          }
          break;
        }
        case SDL_TEXTINPUT:
          if (!swallowText_) keys_.Add(MapTextInput(e.text.text));
          swallowText_ = false;
          break;
        default:
          break;
      }
    }
  }

  // The window was closed: the program ends as at Ctrl-Break.
  void Close() {
    closing_ = true;
    BreakProgram();
  }

  // No sound device means silence.
  void OpenSpeaker() {
    Quietly([this] { OpenAudio(); });
  }

  void OpenAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = FillAudio;
    want.userdata = &speaker_;
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (audio_ != 0) speaker_.sampleRate = have.freq;
  }

  WindowParts parts_;
  Clock::time_point start_;
  Clock::time_point lastPresent_{};
  Clock::time_point lastPage_{};

  KeyQueue keys_;
  bool swallowText_ = false;
  bool closing_ = false;
  bool ended_ = false;  // the program has ended; the window waits to be closed

  bool stale_ = true;  // the window needs a present whatever gScreen holds
  // What was presented last.
  bool shownCursor_ = false;
  uint32_t shownChanges_ = 0;
  uint32_t shownPages_ = 0;

  Speaker speaker_;
  SDL_AudioDeviceID audio_ = 0;
};

// The largest whole multiple of the 640 x 480 picture that the desktop has
// room for, or the multiple that SLIDERCRANK_SCALE asks for.
WindowSize DefaultWindowSize() {
  SDL_Rect usable{0, 0, 640, 480};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 640, 480};
  return FirstWindowSize(usable.w, usable.h, gSettings.scale);
}

}  // namespace

DisplayBackend* MakeWindowBackend() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  int init = -1;
  Quietly([&init] { init = SDL_Init(SDL_INIT_VIDEO); });
  if (init != 0) return nullptr;
  const WindowSize size = DefaultWindowSize();
  WindowParts parts;
  if (!RealDisplay() || !CreateWindowParts(kTitle, size.w, size.h, parts, gSettings.fullscreen)) {
    SDL_Quit();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(parts.window, 640, 480);
  SetWindowIcon(parts.window);
  SDL_ShowWindow(parts.window);
  return new WindowBackend(parts);
}
