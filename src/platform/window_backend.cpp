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
#include <deque>
#include <vector>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/screen.h"
#include "platform/window_keys.h"
#include "platform/window_render.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kTitle = "slidercrank";
constexpr int kDefaultScale = 2;  // 1280 x 960
constexpr double kFallbackRefreshMs = 1000.0 / 60.0;
constexpr size_t kMaxQueuedKeys = 4096;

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

class WindowBackend final : public DisplayBackend {
 public:
  WindowBackend(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture)
      : window_(window), renderer_(renderer), texture_(texture), start_(Clock::now()) {
    shownPage_.resize(static_cast<size_t>(kScreenWidth) * kScreenHeight);
    SDL_StartTextInput();
    refreshMs_ = MeasureRefresh();
    OpenSpeaker();
    Present();
  }

  int WaitKey() override {
    for (;;) {
      Pump();
      if (break_) {
        break_ = false;
        return kKeyBreak;
      }
      if (!queue_.empty()) {
        int k = queue_.front();
        queue_.pop_front();
        return k;
      }
      if (NeedsPresent()) Present();
      SDL_WaitEventTimeout(nullptr, static_cast<int>(MsToNextBlink()));
    }
  }

  bool TakeBreak() override {
    Pump();
    bool b = break_;
    break_ = false;
    return b;
  }

  void Pause(uint32_t ms) override {
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      Pump();
      if (NeedsPresent()) Present();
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

  // Text changes are presented at most once a refresh; what is left over is
  // drawn by the next call that waits. A new visual page is left to
  // PageShown, which follows.
  void Refresh() override {
    if (closing_) return;
    dirty_ = true;
    Pump();
    if (gScreen.graphics && shownGraphics_ && gScreen.visualPage != shownPagePtr_) return;
    if (MsSince(lastPresent_) >= refreshMs_ && NeedsPresent()) Present();
  }

  // The page shown before stays up for one refresh at least: with vsync the
  // present waits for it, otherwise the clock does.
  void PageShown() override {
    if (closing_) return;
    Pump();
    if (!vsync_) {
      for (;;) {
        double left = refreshMs_ - MsSince(lastPage_);
        if (left <= 0) break;
        if (left >= 2) {
          SDL_WaitEventTimeout(nullptr, static_cast<int>(left - 1));
        } else {
          SDL_Delay(0);
        }
        Pump();
      }
    }
    Present();
    lastPage_ = Clock::now();
  }

  bool GraphicsAvailable() override { return true; }

  void Shutdown() override {
    if (audio_ != 0) SDL_CloseAudioDevice(audio_);
    audio_ = 0;
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
  }

 private:
  double MsSince(Clock::time_point t) const {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
  }

  bool CursorOn() { return (NowMs() / kCursorBlinkMs) % 2 == 0; }

  // The picture on screen is out of date: a change, an exposed window, or
  // the cursor's blink. The graphics surface draws without telling, so in
  // graphics mode the visible pixels are compared with those presented.
  bool NeedsPresent() {
    if (stale_ || gScreen.graphics != shownGraphics_) return true;
    if (!gScreen.graphics) return dirty_ || (gScreen.lineInput && CursorOn()) != shownCursor_;
    if (gScreen.visualPage != shownPagePtr_) return true;
    return gScreen.visualPage != nullptr && std::memcmp(gScreen.visualPage, shownPage_.data(), shownPage_.size()) != 0;
  }

  int64_t MsToNextBlink() {
    if (gScreen.graphics || !gScreen.lineInput) return 250;
    return static_cast<int64_t>(kCursorBlinkMs - NowMs() % kCursorBlinkMs) + 1;
  }

  void Present() {
    if (closing_) return;
    const bool cursor = !gScreen.graphics && gScreen.lineInput && CursorOn();
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
      PaintScreen(gScreen, cursor, static_cast<uint32_t*>(pixels), pitch / 4);
      SDL_UnlockTexture(texture_);
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect dest = PictureRect();
    SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
    SDL_RenderPresent(renderer_);

    shownGraphics_ = gScreen.graphics;
    shownCursor_ = cursor;
    shownPagePtr_ = gScreen.graphics ? gScreen.visualPage : nullptr;
    if (shownPagePtr_ != nullptr) std::memcpy(shownPage_.data(), gScreen.visualPage, shownPage_.size());
    dirty_ = false;
    stale_ = false;
    lastPresent_ = Clock::now();
  }

  // The largest 4:3 rectangle in the middle of the window.
  SDL_Rect PictureRect() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Rect r{0, 0, w, h};
    if (static_cast<int64_t>(w) * 3 > static_cast<int64_t>(h) * 4) {
      r.w = static_cast<int>(static_cast<int64_t>(h) * 4 / 3);
      r.x = (w - r.w) / 2;
    } else {
      r.h = static_cast<int>(static_cast<int64_t>(w) * 3 / 4);
      r.y = (h - r.h) / 2;
    }
    return r;
  }

  void Pump() {
    if (closing_) return;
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
            Queue(m.bytes);
          } else if (m.action == KeyAction::Break) {
            break_ = true;
          } else if (m.action == KeyAction::ToggleFullScreen && e.key.repeat == 0) {
            bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
            SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            stale_ = true;
          }
          break;
        }
        case SDL_TEXTINPUT:
          if (!swallowText_) Queue(MapTextInput(e.text.text));
          break;
        default:
          break;
      }
    }
  }

  void Queue(const std::string& bytes) {
    if (queue_.size() + bytes.size() > kMaxQueuedKeys) return;  // a full keyboard buffer drops keys
    for (char b : bytes) queue_.push_back(static_cast<uint8_t>(b));
  }

  // The window was closed: the program ends as at Ctrl-Break.
  void Close() {
    closing_ = true;
    BreakProgram();
  }

  // The time between two shown pages: the display's refresh when presents
  // wait for it, else 60 Hz.
  double MeasureRefresh() {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    vsync_ = false;
    if ((info.flags & SDL_RENDERER_PRESENTVSYNC) != 0) {
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
      SDL_RenderPresent(renderer_);
      constexpr int kFrames = 4;
      Clock::time_point t0 = Clock::now();
      for (int i = 0; i < kFrames; ++i) {
        SDL_RenderClear(renderer_);
        SDL_RenderPresent(renderer_);
      }
      double perFrame = MsSince(t0) / kFrames;
      // Presents that take a refresh of 240 Hz or slower do wait for it.
      if (perFrame >= 4.0 && perFrame < 50.0) {
        vsync_ = true;
        return perFrame;
      }
    }
    return kFallbackRefreshMs;
  }

  // No sound device means silence. The sound libraries write their
  // complaints about a missing device on standard error, so it is kept quiet
  // while the device is looked for.
  void OpenSpeaker() {
    std::fflush(stderr);
    int savedErr = dup(STDERR_FILENO);
    int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (savedErr >= 0 && devNull >= 0) dup2(devNull, STDERR_FILENO);
    OpenAudio();
    std::fflush(stderr);
    if (savedErr >= 0) {
      dup2(savedErr, STDERR_FILENO);
      close(savedErr);
    }
    if (devNull >= 0) close(devNull);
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

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SDL_Texture* texture_;
  Clock::time_point start_;
  Clock::time_point lastPresent_{};
  Clock::time_point lastPage_{};
  double refreshMs_ = kFallbackRefreshMs;
  bool vsync_ = false;

  std::deque<uint8_t> queue_;
  bool break_ = false;
  bool swallowText_ = false;
  bool closing_ = false;

  bool dirty_ = true;   // the text screen may have changed since the last present
  bool stale_ = true;   // the window needs a present whatever gScreen holds
  bool shownGraphics_ = false;
  const uint8_t* shownPagePtr_ = nullptr;  // the visual page presented last, and its pixels:
  bool shownCursor_ = false;
  std::vector<uint8_t> shownPage_;

  Speaker speaker_;
  SDL_AudioDeviceID audio_ = 0;
};

// 2x the 640 x 480 picture when the desktop has room for it, else 1x.
void DefaultWindowSize(int& w, int& h) {
  w = 640 * kDefaultScale;
  h = 480 * kDefaultScale;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && (usable.w < w || usable.h < h)) {
    w = 640;
    h = 480;
  }
}

}  // namespace

DisplayBackend* MakeWindowBackend() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // The picture is small: the software renderer scales it fast enough and
  // keeps the process small, where an OpenGL driver alone can take 80 MiB.
  // SDL_RENDER_DRIVER in the environment still chooses another renderer.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return nullptr;

  int w, h;
  DefaultWindowSize(w, h);
  // Hidden until the renderer is made: that may make the window anew.
  SDL_Window* window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (window == nullptr) {
    SDL_Quit();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, 320, 240);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, 0);
  SDL_Texture* texture = renderer == nullptr ? nullptr
                                             : SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                                 SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                                                                 kScreenHeight);
  if (texture == nullptr) {
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return nullptr;
  }
  SDL_ShowWindow(window);
  return new WindowBackend(window, renderer, texture);
}
