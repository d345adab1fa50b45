#include "platform/console.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/backend.h"
#include "platform/cp866.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/snapshot.h"
#include "platform/trace.h"

ScreenState gScreen;

namespace {

constexpr size_t kMaxLine = 126;   // characters a line read takes
constexpr size_t kMaxRun = 64;     // characters of a number run that count

int gColour = 7;
uint8_t gPending = 0;              // scan code of a two-byte key

// The typed line that ReadReal takes its characters from.
std::string gLine;
size_t gLinePos = 0;
bool gLineOpen = false;            // gLine holds a line not yet used up

void ScrollUp() {
  for (int r = 1; r < kTextRows; ++r) gScreen.cells[r - 1] = gScreen.cells[r];
  for (auto& cell : gScreen.cells[kTextRows - 1]) cell = {' ', static_cast<uint8_t>(gColour)};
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
      gScreen.cells[gScreen.cursorRow][gScreen.cursorCol] = {static_cast<uint8_t>(ch), static_cast<uint8_t>(gColour)};
      if (++gScreen.cursorCol == kTextCols) NewRow();
    }
  }
  Display().Refresh();
}

void CheckBreak() {
  if (Display().TakeBreak()) BreakProgram();
}

// One key byte from the display; Ctrl-Break ends the program.
uint8_t NextKeyByte() {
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
  gScreen.cells[gScreen.cursorRow][gScreen.cursorCol] = {' ', static_cast<uint8_t>(gColour)};
  Display().Refresh();
}

// Reads one edited line with echo; Enter ends it and moves to the next row.
std::string ReadLine() {
  CheckBreak();
  TakeSnapshot();
  gPending = 0;
  gScreen.lineInput = true;
  Display().Refresh();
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

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

void ClrScr() {
  for (auto& row : gScreen.cells)
    for (auto& cell : row) cell = {' ', static_cast<uint8_t>(gColour)};
  gScreen.cursorCol = gScreen.cursorRow = 0;
  TraceEvent("clear");
  Display().Refresh();
}

void TextColor(int colour) { gColour = colour & 15; }

int CurrentTextColor() { return gColour; }

void GotoXY(int col, int row) {
  if (col < 1 || col > kTextCols || row < 1 || row > kTextRows) return;
  gScreen.cursorCol = col - 1;
  gScreen.cursorRow = row - 1;
  Display().Refresh();
}

void Delay(uint32_t ms) {
  TraceEvent("pause %u", ms);
  Display().Pause(ms);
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
  ExitProgram(255);
}

void ResetTextScreen() {
  for (auto& row : gScreen.cells)
    for (auto& cell : row) cell = {' ', 7};
  gScreen.cursorCol = gScreen.cursorRow = 0;
  gScreen.lineInput = false;
  gScreen.graphics = false;
  Display().Refresh();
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

void WaitForEnter() {
  ReadLine();
  gLineOpen = false;
}

Real ReadReal() {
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
  Real value;
  if (!ParseReal(run, value)) FatalRuntimeError(106, CALLER_LOCATION());
  gLineOpen = false;  // the rest of the line is discarded
  return value;
}

bool ParseReal(std::string_view s, Real& value) {
  value = Real();
  size_t i = 0;
  const size_t n = s.size();
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';

  // Mantissa: digits [. digits] or . digits; the digits form one whole number.
  __extension__ typedef unsigned __int128 U128;
  const U128 limit = (U128{1} << 127) - (U128{1} << 87);  // the largest real
  U128 mantissa = 0;
  std::string digits;
  bool tooLarge = false;
  bool any = false;
  int fraction = 0;
  auto takeDigit = [&](char c) {
    if (!tooLarge) {
      mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
      tooLarge = mantissa > limit;
      if (mantissa != 0) digits += c;
    }
  };
  while (i < n && IsDigit(s[i])) takeDigit(s[i++]), any = true;
  if (i < n && s[i] == '.') {
    ++i;
    any = true;
    while (i < n && IsDigit(s[i])) takeDigit(s[i++]), ++fraction;
  }
  if (!any) return false;

  // Exponent: E or e, optional sign, decimal digits or $ and hex digits.
  int exponent = 0;
  if (i < n && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    bool expNegative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) expNegative = s[i++] == '-';
    int base = 10;
    if (i < n && s[i] == '$') base = 16, ++i;
    size_t first = i;
    while (i < n) {
      int d = base == 16 ? HexValue(s[i]) : (IsDigit(s[i]) ? s[i] - '0' : -1);
      if (d < 0) break;
      if (exponent < 1000) exponent = exponent * base + d;
      ++i;
    }
    if (i == first) return false;
    if (expNegative) exponent = -exponent;
  }
  if (i != n) return false;
  if (tooLarge || exponent < -63 || exponent > 63) return false;
  int power = exponent - fraction;
  if (power < -74 || power > 38) return false;
  if (mantissa == 0) return true;

  // The nearest long double to mantissa * 10^power, then the real nearest it.
  digits += 'e' + std::to_string(power);
  long double exact = std::strtold(digits.c_str(), nullptr);
  double rounded = real_detail::Round40(static_cast<double>(exact), 0.0);
  if (rounded > kRealMax) return false;
  if (rounded < kRealMin) return true;
  value = Real::FromExact(negative ? -rounded : rounded);
  return true;
}
