// The colour of the lit pipe as the framebuffer holds it, for pictures in process and from outside.
#pragma once

#include "Screenshot.h"

#include <cstdlib>

// Program 2's yellow, lit or in shadow, over the ambient grey that blue alone keeps.
inline bool isPipeColour(const Rgb& colour)
{
    // Ambient 0.09 in every channel; diffuse and specular add to red and green alone.
    return std::abs(colour.red - colour.green) <= 1 && colour.blue >= 22 && colour.blue <= 24 &&
           colour.red >= colour.blue;
}
