// Pixel queries over a window picture taken with XGetImage.
#include "Screenshot.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>

namespace
{

// One channel of an XImage pixel, scaled to 0-255 whatever its mask.
int channel(unsigned long pixel, unsigned long mask)
{
    // No bit is set in a zero mask, so the search below would shift past the width of the type.
    if (mask == 0)
    {
        return 0;
    }
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
    {
        ++shift;
    }
    // The largest value the channel can hold. A mask of 0xF800 gives shift 11 and full 31, so a
    // stored 16 becomes 16 * 255 / 31 = 131, rounded down, and 31 becomes 255.
    const unsigned long full = mask >> shift;
    return static_cast<int>(((pixel & mask) >> shift) * 255 / full);
}

} // namespace

std::ostream& operator<<(std::ostream& os, const Rgb& colour)
{
    return os << "rgb(" << colour.red << ", " << colour.green << ", " << colour.blue << ")";
}

// The vector must hold width * height colours, row by row from the top: pixel() indexes it as y *
// w + x without a check.
Screenshot::Screenshot(int width, int height, std::vector<Rgb> pixels)
    : w(width), h(height), pixels(std::move(pixels))
{
}

Screenshot Screenshot::ofWindow(Display* display, unsigned long window)
{
    XWindowAttributes attributes;
    if (window == 0 || XGetWindowAttributes(display, window, &attributes) == 0)
    {
        return {};
    }
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned int>(attributes.width),
                              static_cast<unsigned int>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr)
    {
        return {};
    }
    std::vector<Rgb> pixels;
    pixels.reserve(static_cast<size_t>(image->width) * image->height);
    // Rows outside, columns inside: the order pixel() counts on.
    for (int y = 0; y < image->height; ++y)
    {
        for (int x = 0; x < image->width; ++x)
        {
            const unsigned long value = XGetPixel(image, x, y);
            pixels.push_back({channel(value, image->red_mask), channel(value, image->green_mask),
                              channel(value, image->blue_mask)});
        }
    }
    // The colours are copies by now, but the size is still read from the image, so the image is
    // freed only afterwards.
    Screenshot shot(image->width, image->height, std::move(pixels));
    XDestroyImage(image);
    return shot;
}

int Screenshot::countPixels(const PixelTest& test) const
{
    int count = 0;
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            count += test(x, y, pixel(x, y)) ? 1 : 0;
        }
    }
    return count;
}

PixelBounds Screenshot::bounds(const PixelTest& test) const
{
    // Starts inside out, so the first picked pixel sets all four sides: (5, 7) alone gives {5, 7,
    // 5, 7}, one pixel wide and high.
    PixelBounds box{w, h, -1, -1};
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            if (test(x, y, pixel(x, y)))
            {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    // With nothing picked the box is still inside out and its width() would be -w; the default box
    // has width and height 0.
    return box.right < 0 ? PixelBounds{} : box;
}

int Screenshot::countDifferences(const Screenshot& other) const
{
    // Pictures of different sizes have nothing in common.
    if (w != other.w || h != other.h)
    {
        // The larger count, so an empty picture differs from a full one in every pixel.
        return static_cast<int>(std::max(pixels.size(), other.pixels.size()));
    }
    int count = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        count += pixels[i] != other.pixels[i] ? 1 : 0;
    }
    return count;
}
