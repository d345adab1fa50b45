// Draws a text snapshot (25 lines of UTF-8) as the window draws the text
// screen, in white on black, and writes it as a 640x350 PNG: what a
// screenshot of the window shows, colours aside.
// Usage: text_screen_png SNAPSHOT.txt OUT.png
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "platform/picture.h"
#include "platform/screen.h"
#include "platform/outputs/snapshot.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SNAPSHOT.txt OUT.png\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
    return 2;
  }
  ScreenState screen;
  std::string line;
  for (int row = 0; row < kTextRows && std::getline(in, line); ++row) {
    const std::string bytes = Cp866(line);
    for (size_t col = 0; col < bytes.size() && col < static_cast<size_t>(kTextCols); ++col)
      screen.cells[row][col] = {static_cast<uint8_t>(bytes[col]), 15};
  }
  std::vector<uint8_t> page(static_cast<size_t>(kScreenWidth) * kScreenHeight);
  PaintTextScreen(screen, false, page.data());
  return WritePng(argv[2], page.data(), kScreenWidth, kScreenHeight) == 0 ? 0 : 1;
}
