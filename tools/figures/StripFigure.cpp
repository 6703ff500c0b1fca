// The index buffer's strip over three rings of a closed eight-step contour, the rings unrolled
// side by side: vertex k is point k mod 9 of ring k div 9.
#include "Figures.h"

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

// For each segment s and point j: (s + 1) * nP + j on the next ring, then s * nP + j.
std::vector<int> stripOrder()
{
    std::vector<int> order;
    for (int s = 0; s + 1 < ringCount; ++s)
    {
        for (int j = 0; j < pointCount; ++j)
        {
            order.push_back((s + 1) * pointCount + j);
            order.push_back(s * pointCount + j);
        }
    }
    return order;
}

} // namespace

Svg stripFigure()
{
    const std::vector<int> order = stripOrder();
    Svg svg(static_cast<int>(2 * left + (pointCount - 1) * columnWidth + 120), 400);
    const std::string segmentFills[][2] = {{"#cfe3ff", "#a9cbf5"}, {"#d6f2d0", "#b3e0aa"}};

    // Triangle t is strip entries t, t + 1, t + 2; those spanning two segments are the joins.
    for (std::size_t t = 0; t + 2 < order.size(); ++t)
    {
        const std::size_t segment = t / (2 * pointCount);
        const bool join = (t + 2) / (2 * pointCount) != segment;
        if (join)
        {
            continue;
        }
        svg.polygon({at(order[t]), at(order[t + 1]), at(order[t + 2])},
                    "fill=\"" + segmentFills[segment][t % 2] + "\" stroke=\"white\"");
    }
    std::vector<Vector2> zigzag;
    for (std::size_t i = 0; i < order.size(); ++i)
    {
        const bool joinStart = i > 0 && i % (2 * pointCount) == 0;
        if (joinStart)
        {
            svg.polyline(zigzag, "stroke=\"#304050\" stroke-width=\"1.5\"");
            zigzag.clear();
        }
        zigzag.push_back(at(order[i]));
    }
    svg.polyline(zigzag, "stroke=\"#304050\" stroke-width=\"1.5\"");
    // The strip runs on from 8 into 18 without a restart. On the tube point 8 is point 0 and 17
    // is 9, so the two joining triangles lie along column 0, the seam.
    const Vector2 seamBottom = at(0), seamTop = at((ringCount - 1) * pointCount);
    svg.line({seamBottom.x - 22, seamBottom.y}, {seamTop.x - 22, seamTop.y},
             "stroke=\"#d02020\" stroke-width=\"4\"");
    const Vector2 last = at(pointCount - 1);
    svg.text({last.x - 24, last.y + 32}, "then 18", "font-size=\"13\" fill=\"#d02020\"");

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
    std::string strip = "strip: ";
    for (std::size_t i = 0; i < 8; ++i)
    {
        strip += std::to_string(order[i]) + ' ';
    }
    strip += "... 17 8, 18 9 19 10 ... 26 17";
    svg.text({left, bottom + 45}, strip, "font-size=\"13\"");
    svg.text({left, bottom + 68},
             "red: 17 8 18 and 8 18 9 join the two segments; as point 8 is point 0 and 17 is 9,",
             "font-size=\"13\" fill=\"#d02020\"");
    svg.text({left, bottom + 86}, "they lie along the seam, the line of the rings' first points",
             "font-size=\"13\" fill=\"#d02020\"");
    return svg;
}
