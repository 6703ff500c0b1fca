// Pictures side by side on one page, each with its title above and a caption or legend below.
#pragma once

#include "Svg.h"
#include "math/Vectors.h"

#include <string>

class Panels
{
    static constexpr float titleHeight = 30;
    static constexpr float captionHeight = 30;

public:
    // `pictureSize` in pixels, the same for every panel.
    explicit Panels(const Vector2& pictureSize) : size(pictureSize) {}

    // A page wide enough for `count` panels, with `below` pixels under the pictures.
    Svg page(int count, float below = captionHeight) const;

    const Vector2& pictureSize() const { return size; }
    // The top left of panel `index`'s picture, for View::place.
    Vector2 picture(int index) const { return {index * size.x, titleHeight}; }
    // Where the pictures end, for a legend across the page.
    float bottom() const { return titleHeight + size.y; }

    void title(Svg& svg, int index, const std::string& text) const;
    void caption(Svg& svg, int index, const std::string& text) const;

private:
    float centre(int index) const { return index * size.x + size.x / 2; }

    Vector2 size;
};
