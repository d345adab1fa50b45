// The console: the 80x25 colour text screen, the keyboard with its key queue,
// the millisecond clock and the speaker, the typed numbers and the fault
// report.
// Columns and rows count from 1. Texts are code page 866 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/fault.h"
#include "platform/real.h"

void ClrScr();                      // all cells blank, cursor at (1, 1)
void TextColor(int colour);         // 0-15, for later text and echo
void GotoXY(int col, int row);
void Delay(uint32_t ms);            // keys typed meanwhile stay queued
void Sound(unsigned hz);            // below 19 Hz nothing happens
void NoSound();
void Beep();                        // 1000 Hz for 300 ms

// Writes text at the cursor in the current colour: wraps at the right edge,
// scrolls at the bottom. WriteLn adds a line end.
void Write(std::string_view text);
void WriteLn(std::string_view text = {});

// Waits for one key without echo. Enter 13, Esc 27, Backspace 8; a two-byte
// key gives 0 and leaves its scan code pending for the next call.
uint8_t ReadKey();

// Reads a real from the typed lines; a malformed number is fault 106 at the
// caller. The rest of the number's line is discarded.
[[gnu::noinline]] Real ReadReal(FaultSite site = {});
// The text of the number the last ReadReal took, as typed.
const std::string& LastRealText();

// Reads one line and discards it.
void WaitForEnter();

// Ctrl-Break: empties the key queue, writes "^C" and a line end, exit 255.
[[noreturn]] void BreakProgram();

// Text mode is restored (by the graphics surface closing): a blank screen in
// colour 7 with the cursor home.
void ResetTextScreen();

// Milliseconds since start.
uint64_t ClockMs();

// A seed for random numbers: from the time of day in the window, fixed in
// the headless display so that its runs repeat.
uint64_t RandomSeed();

// Lets the display take its events (a closed window, typed keys) during long
// work that shows nothing; typed keys stay queued.
void PollDisplay();

// Writes a report line (fault report, graphics message, "^C") on the console
// without the Ctrl-Break check, and the same bytes on the standard output.
void WriteReport(std::string_view text);
