// The platform as the tests drive and inspect it in-process.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/backends/backend.h"

// A display of the tests' own: keys from a string ('\n' is Enter), then
// Ctrl-Break; a clock that moves only by its waits. Displays derived from it
// record what they are told.
class ScriptedDisplay : public DisplayBackend {
 public:
  explicit ScriptedDisplay(std::string keys) : keys_(std::move(keys)) {}
  bool Watched() const override { return false; }
  void Show(const uint8_t*, std::span<const PictureArea>, bool) override {}
  double NowMs() override { return clock_; }
  void Wait(double untilMs) override {
    if (untilMs != kForever) clock_ = std::max(clock_, untilMs);
  }
  std::optional<int> TakeKey() override {
    if (pos_ == keys_.size()) return kKeyBreak;
    const char c = keys_[pos_++];
    return c == '\n' ? 13 : static_cast<uint8_t>(c);
  }
  bool TakeBreak() override { return false; }
  void DropKeys() override {}
  void Tone(unsigned) override {}
  void NoTone() override {}
  void Shutdown(int) override {}

 protected:
  // The next key, not yet taken (0 when none is left).
  char NextKey() const { return pos_ < keys_.size() ? keys_[pos_] : '\0'; }

 private:
  std::string keys_;
  size_t pos_ = 0;
  double clock_ = 0;
};

// Starts the headless display with the given key bytes as its input (instead
// of standard input), with a fresh screen.
void StartHeadlessForTest(std::string_view input);

// The graphics surface: a pixel of the active page (0 off the screen or with
// no surface open), a page's pixels, and its state.
int GetPixel(int x, int y);
const uint8_t* PagePixels(int page);
bool GraphOpen();
int ActivePageNumber();
int VisualPageNumber();

// The console's current text colour.
int CurrentTextColor();
