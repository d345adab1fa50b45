#include "platform/screen.h"

ScreenState gScreen;
