// The two parts of the demo's window that tests tell apart: the overlay's corner and the scene.
#pragma once

#include "Screenshot.h"

namespace demopicture
{

// "Press D to change drawing mode." in the 8 by 13 font, one pixel in from the bottom left.
constexpr int overlayWidth = 248;
constexpr int overlayHeight = 13;

inline bool inOverlayCorner(const Screenshot& shot, int x, int y)
{
    return x < overlayWidth && y >= shot.height() - overlayHeight;
}

// Whatever the scene lights up: every lit pixel outside the overlay's corner.
inline PixelBounds sceneBounds(const Screenshot& shot)
{
    return shot.bounds([&](int x, int y, Rgb colour)
                       { return !colour.isBlack() && !inOverlayCorner(shot, x, y); });
}

inline int whiteOverlayPixels(const Screenshot& shot)
{
    return shot.countPixels(
        [&](int x, int y, Rgb colour) {
            return inOverlayCorner(shot, x, y) && colour == Rgb{255, 255, 255};
        });
}

} // namespace demopicture
