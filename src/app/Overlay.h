// The one-line text overlay in the bottom-left corner of the window.
#pragma once

namespace app
{

// The line showInfo draws in white, and the window pixel its baseline starts at.
inline constexpr char infoText[] = "Press D to change drawing mode.";
inline constexpr int infoX = 1;
inline constexpr int infoY = 1;
// The character cell of the font it is drawn in, the 8-by-13 bitmap font of app::font.
inline constexpr int infoCharWidth = 8;
inline constexpr int infoCharHeight = 13;

// Draws infoText at (infoX, infoY) in window pixels.
void showInfo();
// Draws str with its baseline starting at window pixel (x, y), in color (RGBA), with a
// freeglut bitmap font. Expects a projection in window pixels, as showInfo sets it.
void drawString(const char* str, int x, int y, const float color[4], void* bitmapFont);

} // namespace app
