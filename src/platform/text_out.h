// Writing on the text screen, shared by the console and the reports that end
// the program.
#pragma once

#include <string_view>

// Writes bytes at the cursor in the current text colour: CR and LF move the
// cursor, every other byte is a character cell; the text wraps at the right
// edge and scrolls at the bottom. While graphics are on, each character is
// also drawn into the page on screen, in the 8x14 glyphs of the text screen's
// font at its cell (glyph in the text colour, the rest of the cell black), and
// a scroll moves the page up by a row of cells, as a PC's video BIOS writes
// text in a graphics mode.
void PutText(std::string_view text);
// Takes back the character before the cursor (a line read's Backspace).
void EraseLastCell();
// All cells blank in the current colour, cursor at the top left.
void ClearTextScreen();
// Text mode again (the graphics surface has closed): a blank screen in
// colour 7, the cursor at the top left.
void ResetTextScreen();
