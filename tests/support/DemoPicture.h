// The two parts of the demo's window that tests tell apart: the overlay's corner and the scene.
#pragma once

#include "Screenshot.h"
#include "app/Overlay.h"

namespace demopicture
{

// The corner the overlay's line lies in: a character cell per character, one cell high.
constexpr int overlayWidth = app::infoCharWidth * static_cast<int>(sizeof(app::infoText) - 1);
constexpr int overlayHeight = app::infoCharHeight;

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
