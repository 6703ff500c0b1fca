// A small SVG writer for the documentation's figures: shapes in pixels, y pointing down.
#pragma once

#include "math/Vectors.h"

#include <sstream>
#include <string>
#include <vector>

class Svg
{
public:
    Svg(int width, int height); // on a white page, so the figure reads on a dark site too

    // `attributes` are written into the element as they are, e.g. fill="#fc0".
    void polygon(const std::vector<Vector2>& points, const std::string& attributes);
    void polyline(const std::vector<Vector2>& points, const std::string& attributes);
    void line(const Vector2& from, const Vector2& to, const std::string& attributes);
    void circle(const Vector2& centre, float radius, const std::string& attributes);
    // `text` is plain: a <, >, & or " in it is written as its entity.
    void text(const Vector2& at, const std::string& text, const std::string& attributes);

    std::string document() const;

private:
    void points(const std::vector<Vector2>& points);
    std::ostringstream& number(float value);

    int width;
    int height;
    std::ostringstream body;
};
