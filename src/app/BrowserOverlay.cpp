// Draws the overlay text in the browser: each lit pixel of the program's own 8x13 font as a
// one-pixel point, which no polygon mode changes, as bitmaps on the desktop.
#include "app/AppState.h"
#include "app/BrowserFlat.h"
#include "app/Font8x13.h"
#include "app/Overlay.h"

#include <GL/freeglut.h>

// Emscripten's GLUT has no bitmap fonts: this is the handle app::font holds, and drawString draws
// from the program's own table whatever handle it is given.
void* glutBitmap8By13 = nullptr;

namespace app
{

namespace
{

// Window pixels to clip space, a point at each pixel's centre.
Matrix4 windowPixels()
{
    return Matrix4()
        .scale(2.0f / static_cast<float>(screenWidth), 2.0f / static_cast<float>(screenHeight), 1)
        .translate(-1, -1, 0);
}

void appendGlyph(unsigned char c, int left, int baseline, std::vector<Vector3>& pixels)
{
    if (c < font8x13First || c >= font8x13First + font8x13GlyphCount)
    {
        return;
    }
    const std::uint8_t* rows = font8x13Rows[c - font8x13First];
    const int top = baseline - font8x13Descent + font8x13Height - 1;
    for (int row = 0; row < font8x13Height; ++row)
    {
        for (int column = 0; column < font8x13Width; ++column)
        {
            if ((rows[row] & (0x80 >> column)) != 0)
            {
                pixels.push_back({static_cast<float>(left + column) + 0.5f,
                                  static_cast<float>(top - row) + 0.5f, 0});
            }
        }
    }
}

} // namespace

void showInfo()
{
    const float white[] = {1, 1, 1, 1};
    drawString(infoText, infoX, infoY, white, font);
}

void drawString(const char* str, int x, int y, const float color[4], void*)
{
    std::vector<Vector3> pixels;
    int left = x;
    for (const char* c = str; *c != '\0'; ++c, left += font8x13Width)
    {
        appendGlyph(static_cast<unsigned char>(*c), left, y, pixels);
    }
    drawFlat(GL_POINTS, pixels, windowPixels(), color, 1);
}

} // namespace app
