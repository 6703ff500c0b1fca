// Lays out the panels' page, titles and captions.
#include "Panels.h"

// Sets panels edge to edge, each as wide as its picture: two of 360 by 280 with 45 below make a
// page of 720 by 355.
Svg Panels::page(int count, float below) const
{
    return Svg(static_cast<int>(count * size.x), static_cast<int>(bottom() + below));
}

void Panels::title(Svg& svg, int index, const std::string& text) const
{
    svg.text({centre(index), 20}, text, "text-anchor=\"middle\"");
}

void Panels::caption(Svg& svg, int index, const std::string& text) const
{
    svg.text({centre(index), bottom() + 20}, text, "text-anchor=\"middle\" font-size=\"13\"");
}
