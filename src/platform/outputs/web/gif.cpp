// GIF files of the animation in the web page: as with the snapshots, a page
// has no SLIDERCRANK_GIF setting and no GIF library; the web build compiles
// this file in place of ../gif.cpp.
#include "platform/outputs/gif.h"

void GifShowPage(const uint8_t*) {}
void GifEndRun() {}
