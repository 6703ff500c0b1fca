// A picture of a window taken from the X server, with pixel queries for tests.
#pragma once

#include <functional>
#include <ostream>
#include <vector>

struct Rgb
{
    int red = 0;
    int green = 0;
    int blue = 0;

    bool operator==(const Rgb& other) const
    {
        return red == other.red && green == other.green && blue == other.blue;
    }
    bool operator!=(const Rgb& other) const { return !(*this == other); }
    bool isBlack() const { return red == 0 && green == 0 && blue == 0; }
};

std::ostream& operator<<(std::ostream& os, const Rgb& colour);

// The smallest rectangle holding every pixel a predicate picks; empty when none does.
struct PixelBounds
{
    int left = 0;
    int top = 0;
    int right = -1; // inclusive
    int bottom = -1;

    bool empty() const { return right < left; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

struct _XDisplay; // Xlib's header stays out: its macros (None, Bool) break googletest's

class Screenshot
{
public:
    Screenshot() = default;
    Screenshot(int width, int height, std::vector<Rgb> pixels);
    // What the X server shows of window (an X Window); empty when it is not on the screen.
    static Screenshot ofWindow(_XDisplay* display, unsigned long window);

    int width() const { return w; }
    int height() const { return h; }
    bool empty() const { return pixels.empty(); }
    // Window pixel (x, y), with y growing downwards as X counts it.
    Rgb pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * w + x]; }

    using PixelTest = std::function<bool(int x, int y, Rgb colour)>;
    int countPixels(const PixelTest& test) const;
    PixelBounds bounds(const PixelTest& test) const;
    // How many pixels differ from the same pixel of other (both of the same size).
    int countDifferences(const Screenshot& other) const;

private:
    int w = 0;
    int h = 0;
    std::vector<Rgb> pixels;
};
