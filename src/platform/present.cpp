#include "platform/present.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/backends/backend.h"
#include "platform/exit.h"
#include "platform/mirror.h"
#include "platform/outputs/gif.h"
#include "platform/outputs/snapshot.h"
#include "platform/pace.h"
#include "platform/picture.h"
#include "platform/screen.h"
#include "platform/shown_picture.h"
#include "platform/signals.h"

namespace {

constexpr double kNever = -kForever;
// Long work lets a watched display take its events this often.
constexpr double kWorkPumpMs = 50;
// ... and looks at the clock once every so many calls.
constexpr unsigned kWorkCallsPerClock = 16;

struct PresentState {
  bool dirty = true;            // the picture differs from the one shown
  bool cursorShown = false;     // the picture shown has the cursor
  double lastShow = kNever;     // when a picture was last shown
  double anchor = 0;            // new pages are due a count of holds after this
  uint64_t pages = 0;           // the pages since the anchor; 0: none yet (a new pace)
  double nextPage = 0;          // when the next new page is due
  double lastWorkPump = kNever;
  unsigned workCalls = 0;
  bool report = false;          // a report that ends the program is on the screen
  bool held = false;            // the viewer holds the animation
  bool stepping = false;        // ... and has let one page go
};

PresentState gState;
// The text screen as palette numbers; the black of a graphics screen whose
// page is gone.
std::vector<uint8_t> gTextPicture(static_cast<size_t>(kScreenWidth) * kScreenHeight);
const std::vector<uint8_t> kBlack(static_cast<size_t>(kScreenWidth) * kScreenHeight);

DisplayBackend& B() { return Display(); }

// The display's clock, less the time the animation was held.
double Now() { return B().NowMs() - HeldMs(); }
// Waits until Now() reaches `until`, or less when an event comes.
void WaitTill(double until) { B().Wait(until + HeldMs()); }

bool Stopping() { return StopRequested() || B().Closed(); }

// New pages wait for their pace on a display a person watches, and in the
// headless display when SLIDERCRANK_PACE asks (its trace then shows it).
bool Paced() { return B().Watched() || PaceGiven(); }

bool Blinking() { return B().Watched() && !gScreen.graphics && gScreen.lineInput; }

bool CursorOn(double now) {
  return Blinking() && static_cast<uint64_t>(now / kCursorBlinkMs) % 2 == 0;
}

// When the cursor next changes, or kForever.
double NextBlink(double now) {
  if (!Blinking()) return kForever;
  return (std::floor(now / kCursorBlinkMs) + 1) * kCursorBlinkMs;
}

// Shows what gScreen holds now.
void Show(bool atRefresh, bool cursorAllowed = true) {
  const double now = Now();
  const bool cursor = cursorAllowed && CursorOn(now);
  PictureArea areas[kMostChangedAreas];
  int n;
  const uint8_t* picture;
  if (gScreen.graphics) {
    picture = gScreen.visualPage != nullptr ? gScreen.visualPage : kBlack.data();
    n = ShowPage(picture, areas);
  } else {
    picture = gTextPicture.data();
    n = ShowTextScreen(gScreen, cursor, gTextPicture.data(), areas);
  }
  B().Show(picture, {areas, static_cast<size_t>(n)}, atRefresh);
  gState.cursorShown = cursor;
  gState.dirty = false;
  gState.lastShow = now;
}

// Brings a watched display up to date: what changed, a lost picture, the
// cursor's blink.
void Refresh() {
  if (!B().Watched()) return;
  if (B().TakeRepaint()) gState.dirty = true;
  if (gState.dirty || CursorOn(Now()) != gState.cursorShown) Show(false);
}

// Waits until the clock reaches `until`, keeping the display up to date.
// True when a stop came.
bool WaitUntil(double until) {
  for (;;) {
    if (Stopping()) return true;
    MirrorWaiting();
    Refresh();
    const double now = Now();
    if (now >= until) return false;
    WaitTill(std::min(until, NextBlink(now)));
  }
}

// How often a held animation looks for the viewer's requests.
constexpr double kHoldPollMs = 20;

void TakeHold() {
  switch (TakeHoldRequest()) {
    case HoldRequest::None: break;
    case HoldRequest::Pause: gState.held = true; break;
    case HoldRequest::Resume: gState.held = false; break;
    case HoldRequest::Toggle: gState.held = !gState.held; break;
    case HoldRequest::Step:
      if (gState.held) gState.stepping = true;
      gState.held = true;
      break;
  }
}

// A held animation stays at the page just shown until the viewer lets it go
// on or steps one page, the display's clock standing still meanwhile. True
// when a stop came.
bool HoldAtPage() {
  TakeHold();
  if (!gState.held || std::exchange(gState.stepping, false)) return false;
  if (B().Watched()) Show(false);
  const double from = B().NowMs();
  bool stopped = false;
  for (;;) {
    if (Stopping()) {
      stopped = true;
      break;
    }
    TakeHold();
    if (!gState.held || std::exchange(gState.stepping, false)) break;
    if (B().Watched() && B().TakeRepaint()) Show(false);
    B().Wait(B().NowMs() + kHoldPollMs);
  }
  AddHeldMs(B().NowMs() - from);
  return stopped;
}

// The process ends: the last picture stays up, and with a report on it a
// display that holds its ended screen waits for a key, its closing or a
// signal to stop.
void EndPresent(int status) {
  DisplayBackend& b = B();
  b.NoTone();
  MirrorWaiting();  // the report that ends the program
  if (b.Watched()) {
    Show(false, /*cursorAllowed=*/false);
    if (gState.report && !Stopping() && b.HoldEndedScreen(status)) {
      b.DropKeys();
      while (!Stopping() && !b.TakeKey()) {
        if (b.TakeRepaint()) Show(false, false);
        b.Wait(kForever);
      }
    }
  }
  b.Shutdown(status);
}

}  // namespace

void StartPresent() {
  gState = PresentState{};
  ForgetShownPicture();
  MirrorStart();
  static bool endsAtExit = false;
  if (!endsAtExit) {
    endsAtExit = true;
    AtProgramExit(EndPresent);  // the first hook: it runs last
  }
  if (B().Watched()) Show(false);
}

void ScreenChanged() {
  gState.dirty = true;
  if (gScreen.graphics) ShownPageDrawnOn(gScreen.visualPage);
  if (B().Watched() && Now() - gState.lastShow >= kRefreshMs) Show(false);
}

bool PageShown() {
  RecordFrame();
  GifShowPage(gScreen.visualPage);
  gState.dirty = true;
  if (HoldAtPage()) return true;
  if (!Paced()) return false;
  if (B().Watched()) Show(/*atRefresh=*/true);
  // The pages come a hold apart, counted from an anchor so that the holds add
  // up without drift, while each comes within a refresh of when it is due;
  // a page that comes later (or first) is the anchor.
  const double shown = Now();
  if (gState.pages == 0 || std::fabs(shown - gState.nextPage) >= kRefreshMs) {
    gState.anchor = shown;
    gState.pages = 0;
  }
  gState.nextPage = PageDueMs(gState.anchor, ++gState.pages);
  // A display that shows at its refresh is woken half a refresh early, so
  // that the next page makes the refresh at which it is due.
  return WaitUntil(gState.nextPage - (B().ShowsAtRefresh() ? kRefreshMs / 2 : 0));
}

void SurfaceOpened() {
  GifEndRun();  // an opening without a close before it ends the run as well
  gState.pages = 0;
  ForgetShownPicture();  // both pages are new
  gState.held = gState.stepping = false;  // each run starts going; a request from before it is dropped
  TakeHoldRequest();
  ScreenChanged();
}

void SurfaceClosed() { GifEndRun(); }

void ReportShown() {
  gState.report = true;
  if (gScreen.graphics && gScreen.visualPage != nullptr) {
    RecordFrame();
    GifShowPage(gScreen.visualPage);
  }
}

int WaitKeyByte() {
  for (;;) {
    if (Stopping()) return kKeyBreak;
    MirrorWaiting();  // also for a key typed ahead: a line read's row as it is typed
    if (const std::optional<int> k = B().TakeKey()) return *k;
    Refresh();
    WaitTill(NextBlink(Now()));
  }
}

bool WaitMs(uint32_t ms) { return WaitUntil(Now() + ms); }

bool BreakPending() { return Stopping() || B().TakeBreak(); }

bool StopDuringWork() {
  if (StopRequested()) return true;
  if (++gState.workCalls % kWorkCallsPerClock != 0 || !B().Watched()) return false;
  const double now = Now();
  if (now - gState.lastWorkPump < kWorkPumpMs) return false;
  gState.lastWorkPump = now;
  WaitTill(now);  // takes the events that wait
  Refresh();
  return Stopping();
}

uint64_t DisplaySeed() {
  if (!B().Watched()) return 0;
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count());
}

void Tone(unsigned hz) { B().Tone(hz); }
void NoTone() { B().NoTone(); }
bool GraphicsAvailable() { return B().GraphicsAvailable(); }
