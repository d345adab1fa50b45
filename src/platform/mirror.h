// A text mirror of the screen, for a display that gives it to its user (the
// web page: a screen reader's live region and the large line under the
// screen). Each line of text is said once, as it appears, when the program
// next waits (for a key, a pause or a page's hold): in text mode the rows
// written since it last waited, a line read's row once it has ended (the
// prompt with what was typed); in graphics mode the texts drawn on the page
// on screen (the title screen, the print question), and the headings of a
// surface's first page. The current line is a line read's row as it is
// typed, the texts said last, or, while pages are shown, the bottom line of
// the page on screen (the value strip), which is also said on request. On
// a display that mirrors nothing none of it costs anything.
#pragma once

#include <string_view>

// Starts it over the installed display (with the present core).
void MirrorStart();

// What the text writer tells it: a cell of the text screen was written,
// the screen moved up a row, or it is blank.
void MirrorCellWritten(int col, int row);
void MirrorScrolled();
void MirrorCleared();

// What the graphics surface tells it: a text drawn on a page, in glyphs
// of `size` times 8 pixels from (left, top); a page made blank; the surface
// opened or closed (its pages are blank); a new page shown.
void MirrorText(int page, int left, int top, int size, std::string_view cp866);
void MirrorPageCleared(int page);
void MirrorSurface(bool open);
void MirrorPageShown();

// The program waits: what appeared since it last did is said, and the
// current line brought up to date.
void MirrorWaiting();

// The display's user asks for the screen's values: the bottom line of the
// page on screen in graphics mode, else the current line, said at once.
void MirrorReadValues();
