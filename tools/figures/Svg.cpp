// Writes the figures' shapes as SVG elements, every number at one decimal.
#include "Svg.h"

#include <cmath>
#include <iomanip>

namespace
{

// The characters markup would take for its own; an apostrophe is left as it is, since no
// attribute here is quoted with one.
std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        switch (c)
        {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

Svg::Svg(int width, int height) : width(width), height(height)
{
    body << std::fixed << std::setprecision(1);
    body << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
}

// A tenth of a pixel is finer than any screen shows; the fixed precision keeps a regenerated
// figure byte for byte the same, and -0.0 is written as 0.0 for the same reason.
std::ostringstream& Svg::number(float value)
{
    const float rounded = std::round(value * 10) / 10;
    body << (rounded == 0 ? 0.0f : rounded);
    return body;
}

void Svg::points(const std::vector<Vector2>& points)
{
    body << " points=\"";
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        if (i > 0)
        {
            body << ' ';
        }
        number(points[i].x) << ',';
        number(points[i].y);
    }
    body << '"';
}

void Svg::polygon(const std::vector<Vector2>& corners, const std::string& attributes)
{
    body << "<polygon";
    points(corners);
    body << ' ' << attributes << "/>\n";
}

void Svg::polyline(const std::vector<Vector2>& vertices, const std::string& attributes)
{
    body << "<polyline";
    points(vertices);
    body << " fill=\"none\" " << attributes << "/>\n";
}

void Svg::line(const Vector2& from, const Vector2& to, const std::string& attributes)
{
    body << "<line x1=\"";
    number(from.x) << "\" y1=\"";
    number(from.y) << "\" x2=\"";
    number(to.x) << "\" y2=\"";
    number(to.y) << "\" " << attributes << "/>\n";
}

void Svg::circle(const Vector2& centre, float radius, const std::string& attributes)
{
    body << "<circle cx=\"";
    number(centre.x) << "\" cy=\"";
    number(centre.y) << "\" r=\"";
    number(radius) << "\" " << attributes << "/>\n";
}

void Svg::text(const Vector2& at, const std::string& text, const std::string& attributes)
{
    body << "<text x=\"";
    number(at.x) << "\" y=\"";
    number(at.y) << "\" " << attributes << '>' << escaped(text) << "</text>\n";
}

std::string Svg::document() const
{
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << width << ' ' << height
        << "\" font-family=\"sans-serif\" font-size=\"14\">\n"
        << body.str() << "</svg>\n";
    return svg.str();
}
