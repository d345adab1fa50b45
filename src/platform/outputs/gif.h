// Animation runs as GIF files (SLIDERCRANK_GIF=DIR).
//
// A run is one opening of the graphics surface that shows at least one page
// with SetVisualPage, or that ends the program with a report on its screen
// (a fault, Ctrl-Break: that screen is then its one picture); it is written
// as DIR/animation-NNN.gif, NNN counting such runs from 001. The title
// screen shows no page of its own (it draws on the page that the opening
// shows), so it gives no file, and neither does an animation whose time
// march skips every step.
//
// Every newly shown page is a frame, held for PageHoldMs() on the run's
// running time, in hundredths of a second rounded so that the delays add up
// without drift: frame boundaries lie at the pages' times rounded to the
// hundredth. A page that would stay up for less than 2/100 s (which players
// stretch to 1/10 s) is no frame of its own: the next page takes its time,
// and the file keeps the run's duration. When the last page's time is short,
// the frame before gives it some of its own, or merges into it. What is drawn
// on the shown page afterwards (the print question over the last frame) is no
// new page and is not recorded. Frames are the 16 palette numbers unchanged,
// stretched to 640x480 as a 4:3 display shows them (row y shows page row
// StretchedRow(y)); each frame after the first holds only the rectangle that
// changed (1x1 when nothing did), found within the boxes drawn on the pages.
// A hold longer than a frame's longest delay (655.35 s) goes on in 1x1
// frames that change nothing. When the run ends with a report written on the
// page on screen (a fault, Ctrl-Break), that page is its last frame. The file
// loops forever.
//
// A file that cannot be written ends the program at once with a message
// naming it on standard error and status 2.
#pragma once

#include <cstdint>

#include "platform/screen.h"

inline constexpr int kGifWidth = kScreenWidth;
inline constexpr int kGifHeight = 480;

// The page row shown in row y (0 .. kGifHeight - 1) of the stretched picture:
// the row nearest the centre of y, so each page row appears once or twice.
constexpr int StretchedRow(int y) { return (2 * y + 1) * kScreenHeight / (2 * kGifHeight); }

// A page of kScreenWidth * kScreenHeight palette numbers is newly shown.
void GifShowPage(const uint8_t* page);

// The surface closes: the run's file, if any, is finished.
void GifEndRun();
