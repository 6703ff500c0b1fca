// The one-line text overlay in the bottom-left corner of the window.
#pragma once

namespace app
{

// Draws "Press D to change drawing mode." in white at window pixel (1, 1).
void showInfo();
// Draws str with its baseline starting at window pixel (x, y), in color (RGBA), with a
// freeglut bitmap font. Expects a projection in window pixels, as showInfo sets it.
void drawString(const char* str, int x, int y, const float color[4], void* bitmapFont);

} // namespace app
