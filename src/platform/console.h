// The console: the 80x25 colour text screen, the keyboard with its key queue,
// the millisecond clock and the speaker, and the typed numbers.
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
// The run of characters that ReadReal takes as its number from a typed line:
// after the characters up to code 32, up to the next such character, at
// most 64 of it. Empty for a line of blanks, which ReadReal skips.
std::string_view NumberRun(std::string_view line);
// The text of the number the last ReadReal took, as typed.
const std::string& LastRealText();

// Reads one line and discards it.
void WaitForEnter();

// Milliseconds since start.
uint64_t ClockMs();

// A seed for random numbers: from the time of day on a display that a person
// watches, fixed in the headless display so that its runs repeat.
uint64_t RandomSeed();

// Long work that shows nothing (a time march, a printout) calls this at
// every step: a stop signal or a closed display ends the program as
// Ctrl-Break does; the display takes its events now and then. A typed
// Ctrl-Break waits for the next key read.
void KeepResponsive();
