// The viewer's hold on the animation: a pause on the frame shown and single
// steps, kept by the displays for themselves as Alt+Enter is.
#pragma once

// The viewer's hold on the animation, asked for by a display's own controls
// (the window's Pause and Shift+Pause, the page's buttons), never by keys of
// the program: the present core takes the requests at each new page.
enum class HoldRequest { None, Pause, Resume, Toggle, Step };
void RequestHold(HoldRequest request);
HoldRequest TakeHoldRequest();
// The time the display's clock has stood still while the animation was
// held: the display's clock (DisplayClockMs) leaves it out, so that a held
// run keeps the times of one that was not.
void AddHeldMs(double ms);
double HeldMs();
