// Placeholder until the SDL2 window lands: no window can be opened.
#include "platform/backend.h"

DisplayBackend* MakeWindowBackend() { return nullptr; }
