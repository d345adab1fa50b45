// The animation run: the mechanism animated on the graphics screen with a
// quarter of the entered step, then the print question over the last frame.
#pragma once

#include "kinematics/mechanism_params.h"

// True when the print question is answered with Enter. The surface is closed
// on return; after any other key the console screen is cleared too.
bool RunAnimation(const MechanismParams& params);
