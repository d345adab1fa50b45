/*
 * Holds the one shared screen state, blank from its construction.
 */
#include "platform/screen.h"

ScreenState::ScreenState() = default;

ScreenState gScreen;
