// The title screen: scattered pixels, a blue frame, ring and ellipse, and the
// title lines, shown until Enter is pressed.
#pragma once

// Draws on the page on screen of an open surface and waits for a typed line.
void ShowTitleScreen();
