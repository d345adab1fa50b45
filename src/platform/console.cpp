#include "platform/console.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/backends/backend.h"
#include "platform/cp866.h"
#include "platform/exit.h"
#include "platform/parse_real.h"
#include "platform/screen.h"
#include "platform/signals.h"
#include "platform/scripting/snapshot.h"
#include "platform/scripting/trace.h"

ScreenState gScreen;

namespace {

constexpr size_t kMaxLine = 126;   // characters a line read takes
constexpr size_t kMaxRun = 64;     // characters of a number run that count

uint8_t gPending = 0;              // scan code of a two-byte key

// The typed line that ReadReal takes its characters from.
std::string gLine;
size_t gLinePos = 0;
bool gLineOpen = false;            // gLine holds a line not yet used up
std::string gLastReal;             // the run the last ReadReal took

// What the screen shows has changed.
void Shown() {
  ++gScreen.changes;
  Display().Present();
}

void ScrollUp() {
  for (int r = 1; r < kTextRows; ++r) gScreen.cells[r - 1] = gScreen.cells[r];
  for (auto& cell : gScreen.cells[kTextRows - 1]) cell = {' ', static_cast<uint8_t>(gScreen.textColour)};
}

void NewRow() {
  gScreen.cursorCol = 0;
  if (++gScreen.cursorRow == kTextRows) {
    gScreen.cursorRow = kTextRows - 1;
    ScrollUp();
  }
}

// Puts bytes on the text screen: CR and LF move the cursor, every other byte
// is a character cell.
void PutText(std::string_view text) {
  for (char ch : text) {
    if (ch == '\r') {
      gScreen.cursorCol = 0;
    } else if (ch == '\n') {
      int col = gScreen.cursorCol;
      NewRow();
      gScreen.cursorCol = col;
    } else {
      gScreen.cells[gScreen.cursorRow][gScreen.cursorCol] = {static_cast<uint8_t>(ch), static_cast<uint8_t>(gScreen.textColour)};
      if (++gScreen.cursorCol == kTextCols) NewRow();
    }
  }
  Shown();
}

// Ctrl-Break, or a signal to stop, ends the program.
void CheckBreak() {
  if (StopRequested() || Display().TakeBreak()) BreakProgram();
}

// One key byte from the display; Ctrl-Break ends the program.
uint8_t NextKeyByte() {
  if (StopRequested()) BreakProgram();
  int k = Display().WaitKey();
  if (k == kKeyBreak) BreakProgram();
  return static_cast<uint8_t>(k);
}

// Takes back the echo of the last character of the line.
void EraseOne() {
  if (gScreen.cursorCol > 0) {
    --gScreen.cursorCol;
  } else if (gScreen.cursorRow > 0) {
    --gScreen.cursorRow;
    gScreen.cursorCol = kTextCols - 1;
  }
  gScreen.cells[gScreen.cursorRow][gScreen.cursorCol] = {' ', static_cast<uint8_t>(gScreen.textColour)};
  Shown();
}

// Reads one edited line with echo; Enter ends it and moves to the next row.
std::string ReadLine() {
  CheckBreak();
  TakeSnapshot();
  gPending = 0;
  gScreen.lineInput = true;
  Shown();
  std::string line;
  for (;;) {
    uint8_t k = NextKeyByte();
    if (k == 13) break;
    if (k == 0) {
      NextKeyByte();  // the scan code of a two-byte key: ignored
    } else if (k == 8) {
      if (!line.empty()) {
        line.pop_back();
        EraseOne();
      }
    } else if (k == 27) {
      while (!line.empty()) {
        line.pop_back();
        EraseOne();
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
  for (auto& row : gScreen.cells)
    for (auto& cell : row) cell = {' ', static_cast<uint8_t>(gScreen.textColour)};
  gScreen.cursorCol = gScreen.cursorRow = 0;
  TraceEvent("clear");
  Shown();
}

void TextColor(int colour) { gScreen.textColour = colour & 15; }

void GotoXY(int col, int row) {
  if (col < 1 || col > kTextCols || row < 1 || row > kTextRows) return;
  gScreen.cursorCol = col - 1;
  gScreen.cursorRow = row - 1;
  Shown();
}

void Delay(uint32_t ms) {
  TraceEvent("pause %u", ms);
  Display().Pause(ms);
  if (StopRequested()) BreakProgram();
}

void Sound(unsigned hz) {
  if (hz < 19) return;
  TraceEvent("tone %u", hz);
  Display().Tone(hz);
}

void NoSound() {
  TraceEvent("notone");
  Display().NoTone();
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

void WriteReport(std::string_view text) {
  PutText(text);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void BreakProgram() {
  WriteReport("^C\r\n");
  ExitProgram(255, /*report=*/true);
}

void FatalRuntimeError(int code, FaultLocation where) {
  char line[64];
  std::snprintf(line, sizeof line, "Runtime error %03d at %04X:%04X.\r\n", code, where.segment, where.offset);
  WriteReport(line);
  ExitProgram(code, /*report=*/true);
}

uint64_t ClockMs() { return Display().NowMs(); }

uint64_t RandomSeed() { return Display().Seed(); }

void PollDisplay() { Display().Pause(0); }

void ResetTextScreen() {
  for (auto& row : gScreen.cells)
    for (auto& cell : row) cell = {' ', 7};
  gScreen.cursorCol = gScreen.cursorRow = 0;
  gScreen.lineInput = false;
  gScreen.graphics = false;
  Shown();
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
  size_t end = gLinePos;
  while (end < gLine.size() && static_cast<uint8_t>(gLine[end]) > 32) ++end;
  std::string_view run(gLine.data() + gLinePos, std::min(end - gLinePos, kMaxRun));
  gLastReal = run;
  Real value;
  if (!ParseReal(run, value)) FatalRuntimeError(106, CALLER_LOCATION(site));
  gLineOpen = false;  // the rest of the line is discarded
  return value;
}

