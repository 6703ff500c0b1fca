// The index buffer's strip over three rings of a closed eight-step contour, the rings unrolled
// side by side: vertex k is point k mod 9 of ring k div 9.
#include "Figures.h"
#include "geometry/StripIndices.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

constexpr int pointCount = 9; // eight steps; the last point repeats the first
constexpr int ringCount = 3;
constexpr float columnWidth = 70;
constexpr float rowHeight = 120;
constexpr float left = 50;
constexpr float bottom = 290;

Vector2 at(int vertex)
{
    return {left + (vertex % pointCount) * columnWidth, bottom - (vertex / pointCount) * rowHeight};
}

int ringOf(std::uint32_t vertex)
{
    return static_cast<int>(vertex) / pointCount;
}

// The vertex at the same place: the closed contour's last point is its first.
std::uint32_t samePlace(std::uint32_t vertex)
{
    return vertex % pointCount == pointCount - 1 ? vertex - (pointCount - 1) : vertex;
}

// Two strip entries in a row more than a ring apart: the strip moving on to the next segment.
bool jumps(const std::vector<std::uint32_t>& strip, std::size_t i)
{
    return i > 0 && std::abs(ringOf(strip[i]) - ringOf(strip[i - 1])) > 1;
}

// Strip entries [from, to) with a space between each two. Checked, as is every entry the text
// names: a strip whose join has moved out of reach throws rather than reading past its end.
std::string joined(const std::vector<std::uint32_t>& strip, std::size_t from, std::size_t to)
{
    std::string text;
    for (std::size_t i = from; i < to; ++i)
    {
        text += (i > from ? " " : "") + std::to_string(strip.at(i));
    }
    return text;
}

} // namespace

Svg stripFigure()
{
    const std::vector<std::uint32_t> strip = buildStripIndices(ringCount, pointCount);
    Svg svg(static_cast<int>(2 * left + (pointCount - 1) * columnWidth + 120), 400);
    const std::array<std::array<std::string, 2>, 2> segmentFills = {
        {{"#cfe3ff", "#a9cbf5"}, {"#d6f2d0", "#b3e0aa"}}};

    // Triangle t is strip entries t, t + 1, t + 2; those with corners on three rings are the
    // joins, the others fill the segment from their lower ring up.
    for (std::size_t t = 0; t + 2 < strip.size(); ++t)
    {
        const int rings[] = {ringOf(strip[t]), ringOf(strip[t + 1]), ringOf(strip[t + 2])};
        const int lowest = *std::min_element(std::begin(rings), std::end(rings));
        const int highest = *std::max_element(std::begin(rings), std::end(rings));
        if (highest - lowest > 1)
        {
            continue;
        }
        svg.polygon({at(strip[t]), at(strip[t + 1]), at(strip[t + 2])},
                    "fill=\"" + segmentFills.at(lowest)[t % 2] + "\" stroke=\"white\"");
    }
    std::size_t join = 0;
    std::vector<Vector2> zigzag;
    for (std::size_t i = 0; i < strip.size(); ++i)
    {
        if (jumps(strip, i))
        {
            svg.polyline(zigzag, "stroke=\"#304050\" stroke-width=\"1.5\"");
            zigzag.clear();
            join = join == 0 ? i : join;
        }
        zigzag.push_back(at(strip[i]));
    }
    svg.polyline(zigzag, "stroke=\"#304050\" stroke-width=\"1.5\"");
    if (join == 0)
    {
        throw std::runtime_error("the strip never skips a ring, so it has no join to show");
    }
    // The strip runs on into the next segment without a restart. On the tube the last point of a
    // ring is its first, so the two joining triangles lie along column 0, the seam.
    const Vector2 seamBottom = at(0), seamTop = at((ringCount - 1) * pointCount);
    svg.line({seamBottom.x - 22, seamBottom.y}, {seamTop.x - 22, seamTop.y},
             "stroke=\"#d02020\" stroke-width=\"4\"");
    const Vector2 joinFrom = at(strip.at(join - 1));
    svg.text({joinFrom.x - 24, joinFrom.y + 32}, "then " + std::to_string(strip.at(join)),
             "font-size=\"13\" fill=\"#d02020\"");

    for (int vertex = 0; vertex < ringCount * pointCount; ++vertex)
    {
        const Vector2 p = at(vertex);
        svg.circle(p, 13, "fill=\"white\" stroke=\"#304050\"");
        svg.text({p.x, p.y + 5}, std::to_string(vertex), "text-anchor=\"middle\" font-size=\"13\"");
    }
    for (int ring = 0; ring < ringCount; ++ring)
    {
        const Vector2 end = at(ring * pointCount + pointCount - 1);
        svg.text({end.x + 30, end.y + 5}, "ring " + std::to_string(ring), "font-size=\"13\"");
    }
    svg.text({left, bottom + 45},
             "strip: " + joined(strip, 0, 8) + " ... " + joined(strip, join - 2, join) + ", " +
                 joined(strip, join, join + 4) + " ... " +
                 joined(strip, strip.size() - 2, strip.size()),
             "font-size=\"13\"");
    const std::uint32_t beforeJoin = strip.at(join - 1), twoBeforeJoin = strip.at(join - 2);
    svg.text({left, bottom + 68},
             "red: " + joined(strip, join - 2, join + 1) + " and " +
                 joined(strip, join - 1, join + 2) + " join the two segments; as point " +
                 std::to_string(beforeJoin) + " is point " + std::to_string(samePlace(beforeJoin)) +
                 " and " + std::to_string(twoBeforeJoin) + " is " +
                 std::to_string(samePlace(twoBeforeJoin)) + ",",
             "font-size=\"13\" fill=\"#d02020\"");
    svg.text({left, bottom + 86}, "they lie along the seam, the line of the rings' first points",
             "font-size=\"13\" fill=\"#d02020\"");
    return svg;
}
