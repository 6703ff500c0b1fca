// Pixel queries over a window picture taken with XGetImage.
#include "Screenshot.h"

#include <algorithm>

// Answers questions about a picture kept as one flat vector of colours: how many pixels pass a
// caller's test, which box encloses them, and how many differ from another picture.
std::ostream& operator<<(std::ostream& os, const Rgb& colour)
{
    return os << "rgb(" << colour.red << ", " << colour.green << ", " << colour.blue << ")";
}

Screenshot::Screenshot(int width, int height, std::vector<Rgb> pixels)
    : w(width), h(height), pixels(std::move(pixels))
{
}

int Screenshot::countPixels(const PixelTest& test) const
{
    int count = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            count += test(x, y, pixel(x, y)) ? 1 : 0;
    return count;
}

PixelBounds Screenshot::bounds(const PixelTest& test) const
{
    // Starts inside out, so the first passing pixel sets all four sides. The sides are inclusive:
    // a lone pixel at (3, 5) gives left and right 3, top and bottom 5. If none passes, right stays
    // -1 and the default box is returned.
    PixelBounds box{w, h, -1, -1};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (test(x, y, pixel(x, y)))
            {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
    return box.right < 0 ? PixelBounds{} : box;
}

int Screenshot::countDifferences(const Screenshot& other) const
{
    // Pictures of different sizes have nothing in common.
    if (w != other.w || h != other.h)
        return static_cast<int>(std::max(pixels.size(), other.pixels.size()));
    int count = 0;
    // Equal sizes make index i the same position in both pictures.
    for (size_t i = 0; i < pixels.size(); ++i)
        count += pixels[i] != other.pixels[i] ? 1 : 0;
    return count;
}
