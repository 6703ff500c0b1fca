// The frame loop: the timer that paces it, and the frame that grows and draws the pipe.
#pragma once

namespace app
{

// Re-arms itself for value milliseconds and requests a redraw.
void timerCB(int value);
// Advances the animation one step while animating, then draws path, pipe and overlay.
void displayCB();

} // namespace app
