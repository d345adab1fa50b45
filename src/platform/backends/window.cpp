// The window display: one SDL window showing the picture at the 4:3 shape of
// the PC screen, the keyboard feeding the key queue, the speaker as a square
// wave. Events are taken at every wait, so keys typed at any time stay
// queued; closing the window is reported as its state.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/backends/backend.h"
#include "platform/backends/key_queue.h"
#include "platform/settings.h"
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
  }

  bool Watched() const override { return true; }

  void Show(const uint8_t* picture, std::span<const PictureArea> changed, bool) override {
    PresentPicture(parts_, picture, changed, std::exchange(lost_, false));
  }

  double NowMs() override { return std::chrono::duration<double, std::milli>(Clock::now() - start_).count(); }

  // The window's framebuffer has no refresh to wait for: the clock paces.
  // Events are taken at least every kPumpMs, so a signal is seen within it.
  void Wait(double untilMs) override {
    for (;;) {
      if (Pump() || closed_ || StopRequested()) return;
      const double left = untilMs - NowMs();
      if (left <= 0) return;
      if (left < 2) {
        SDL_Delay(0);  // the last milliseconds of a page's hold: no sleep overshoots them
        continue;
      }
      SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min(left - 1, kPumpMs)));
    }
  }

  std::optional<int> TakeKey() override { return keys_.Take(); }

  bool TakeBreak() override {
    Pump();
    return keys_.TakeBreak();
  }

  void DropKeys() override {
    Pump();
    keys_ = KeyQueue{};
  }

  bool Closed() override { return closed_; }

  // A lost picture is painted whole at the next show.
  bool TakeRepaint() override {
    if (!repaint_) return false;
    repaint_ = false;
    lost_ = true;
    return true;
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

  // The window keeps the ended screen as it stands and says so in its title.
  bool HoldEndedScreen(int status) override {
    char title[128];  // plain ASCII: a window manager under the C locale mangles the rest
    std::snprintf(title, sizeof title, "%s - ended, status %d (press a key to close)", kTitle, status);
    SDL_SetWindowTitle(parts_.window, title);
    return true;
  }

  void Shutdown(int) override {
    if (audio_ != 0) SDL_CloseAudioDevice(audio_);
    audio_ = 0;
    DestroyWindowParts(parts_);
    SDL_Quit();
  }

 private:
  static constexpr double kPumpMs = 100;

  void ToggleFullScreen() {
    bool full = (SDL_GetWindowFlags(parts_.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(parts_.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    repaint_ = true;
  }

  // Takes the events that wait; true when there were any.
  bool Pump() {
    SDL_Event e;
    bool any = false;
    while (SDL_PollEvent(&e)) {
      any = true;
      switch (e.type) {
        case SDL_QUIT:
          closed_ = true;
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
          if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
              e.window.event == SDL_WINDOWEVENT_RESTORED)
            repaint_ = true;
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
          } else if (m.action == KeyAction::Hold && e.key.repeat == 0) {
            RequestHold(HoldRequest::Toggle);
          } else if (m.action == KeyAction::Step) {
            RequestHold(HoldRequest::Step);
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
    return any;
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

  KeyQueue keys_;
  bool swallowText_ = false;
  bool closed_ = false;
  bool repaint_ = true;
  bool lost_ = true;  // the framebuffer may not show the picture painted last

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
