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
// kScreenWidth x kScreenHeight pixels scaled into PictureRect, each output
// pixel taking the picture pixel under its centre, and black around it.
void ScalePicture(const uint32_t* picture, uint32_t* out, int pitch, int w, int h);

struct WindowParts {
  SDL_Window* window = nullptr;
  std::vector<uint32_t> picture;      // kScreenWidth x kScreenHeight
  SDL_Surface* staging = nullptr;     // for a framebuffer of another pixel format
};

// Makes a hidden, resizable window of the given size. False, with nothing
// left over, when that fails. Needs SDL's video started.
bool CreateWindowParts(const char* title, int width, int height, WindowParts& parts);
void DestroyWindowParts(WindowParts& parts);

// Paints the screen, scales it into the window's framebuffer and shows it.
void PresentScreen(WindowParts& parts, const ScreenState& screen, bool cursorOn);
