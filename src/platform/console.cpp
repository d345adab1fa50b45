#include "platform/console.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/backends/backend.h"
#include "platform/cp866.h"
#include "platform/end_report.h"
#include "platform/parse_real.h"
#include "platform/present.h"
#include "platform/screen.h"
#include "platform/text_out.h"
#include "platform/outputs/snapshot.h"
#include "platform/outputs/trace.h"

namespace {

constexpr size_t kMaxLine = 126;   // characters a line read takes
constexpr size_t kMaxRun = 64;     // characters of a number run that count

uint8_t gPending = 0;              // scan code of a two-byte key

// The typed line that ReadReal takes its characters from.
std::string gLine;
size_t gLinePos = 0;
bool gLineOpen = false;            // gLine holds a line not yet used up
std::string gLastReal;             // the run the last ReadReal took

// Ctrl-Break, a signal to stop or a closed display ends the program.
void CheckBreak() {
  if (BreakPending()) BreakProgram();
}

// One key byte from the display; Ctrl-Break ends the program.
uint8_t NextKeyByte() {
  const int k = WaitKeyByte();
  if (k == kKeyBreak) BreakProgram();
  return static_cast<uint8_t>(k);
}

// Reads one edited line with echo; Enter ends it and moves to the next row.
std::string ReadLine() {
  CheckBreak();
  TakeSnapshot();
  gPending = 0;
  gScreen.lineInput = true;
  ScreenChanged();
  std::string line;
  for (;;) {
    uint8_t k = NextKeyByte();
    if (k == 13) break;
    if (k == 0) {
      NextKeyByte();  // the scan code of a two-byte key: ignored
    } else if (k == 8) {
      if (!line.empty()) {
        line.pop_back();
        EraseLastCell();
      }
    } else if (k == 27) {
      while (!line.empty()) {
        line.pop_back();
        EraseLastCell();
      }
    } else if (k >= 32 && line.size() < kMaxLine) {
      line += static_cast<char>(k);
      Write(std::string_view(reinterpret_cast<const char*>(&k), 1));
    }
  }
  gScreen.lineInput = false;
  WriteLn();
  if (TraceOn()) TraceEvent("line %s", Cp866ToUtf8(line).c_str());
  return line;
}

}  // namespace

void ClrScr() {
  TraceEvent("clear");
  ClearTextScreen();
}

void TextColor(int colour) { gScreen.textColour = colour & 15; }

void GotoXY(int col, int row) {
  if (col < 1 || col > kTextCols || row < 1 || row > kTextRows) return;
  gScreen.cursorCol = col - 1;
  gScreen.cursorRow = row - 1;
  ScreenChanged();
}

void Delay(uint32_t ms) {
  TraceEvent("pause %u", ms);
  if (WaitMs(ms)) BreakProgram();
}

void Sound(unsigned hz) {
  if (hz < 19) return;
  TraceEvent("tone %u", hz);
  Tone(hz);
}

void NoSound() {
  TraceEvent("notone");
  NoTone();
}

void Beep() {
  Sound(1000);
  Delay(300);
  NoSound();
}

void Write(std::string_view text) {
  CheckBreak();
  PutText(text);
}

void WriteLn(std::string_view text) {
  Write(text);
  PutText("\r\n");
}

uint64_t ClockMs() { return DisplayClockMs(); }

uint64_t RandomSeed() { return DisplaySeed(); }

void KeepResponsive() {
  if (StopDuringWork()) BreakProgram();
}

uint8_t ReadKey() {
  CheckBreak();
  TakeSnapshot();
  uint8_t k;
  if (gPending != 0) {
    k = gPending;
    gPending = 0;
  } else {
    k = NextKeyByte();
    if (k == 0) gPending = NextKeyByte();
  }
  TraceEvent("key %u", k);
  return k;
}

std::string_view NumberRun(std::string_view line) {
  size_t begin = 0;
  while (begin < line.size() && static_cast<uint8_t>(line[begin]) <= 32) ++begin;
  size_t end = begin;
  while (end < line.size() && static_cast<uint8_t>(line[end]) > 32) ++end;
  return line.substr(begin, std::min(end - begin, kMaxRun));
}

const std::string& LastRealText() { return gLastReal; }

void WaitForEnter() {
  ReadLine();
  gLineOpen = false;
}

Real ReadReal([[maybe_unused]] FaultSite site) {
  // Skip every character up to code 32, line ends included.
  for (;;) {
    if (!gLineOpen) {
      gLine = ReadLine();
      gLinePos = 0;
      gLineOpen = true;
    }
    while (gLinePos < gLine.size() && static_cast<uint8_t>(gLine[gLinePos]) <= 32) ++gLinePos;
    if (gLinePos < gLine.size()) break;
    gLineOpen = false;  // the line end is skipped as well
  }
  const std::string_view run = NumberRun(std::string_view(gLine).substr(gLinePos));
  gLastReal = run;
  Real value;
  if (!ParseReal(run, value)) FatalRuntimeError(106, CALLER_LOCATION(site));
  gLineOpen = false;  // the rest of the line is discarded
  return value;
}

