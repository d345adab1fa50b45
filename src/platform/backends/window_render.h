// The picture of the window: what gScreen shows, painted as true-colour
// pixels in the standard palette and presented at the 4:3 shape of the PC
// screen, sharp and letterboxed, on the window's own framebuffer (no 3D
// driver: that alone would take several times the memory of the program).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/backends/paint.h"
#include "platform/screen.h"

// The largest 4:3 rectangle in the middle of an output of w x h pixels.
SDL_Rect PictureRect(int w, int h);

// Fills an output of w x h pixels (`pitch` pixels a row): the picture of
// kScreenWidth x kScreenHeight pixels scaled into PictureRect, and black
// around it. Where the picture is enlarged (or kept) along an axis, each
// output pixel takes the picture pixel under its centre, for a sharp
// picture; where it is shrunk, the brightest of the picture pixels it covers,
// so that one-pixel lines and the strokes of letters survive.
void ScalePicture(const uint32_t* picture, uint32_t* out, int pitch, int w, int h);

// The size of the first window: `scale` times 640 x 480 when scale > 0;
// else the largest whole multiple of 640 x 480 that fits a usable desktop
// area of usableW x usableH, and at least 640 x 480.
struct WindowSize {
  int w, h;
};
WindowSize FirstWindowSize(int usableW, int usableH, int scale);

// Gives the window the program's icon (made at build time).
void SetWindowIcon(SDL_Window* window);

struct WindowParts {
  SDL_Window* window = nullptr;
  std::vector<uint32_t> picture;      // kScreenWidth x kScreenHeight
  SDL_Surface* staging = nullptr;     // for a framebuffer of another pixel format
};

// Makes a hidden, resizable window of the given size (full screen on the
// desktop when `fullscreen`), at the display's own pixel density. False,
// with nothing left over, when that fails. Needs SDL's video started.
bool CreateWindowParts(const char* title, int width, int height, WindowParts& parts, bool fullscreen = false);
void DestroyWindowParts(WindowParts& parts);

// Paints the screen, scales it into the window's framebuffer and shows it.
void PresentScreen(WindowParts& parts, const ScreenState& screen, bool cursorOn);
