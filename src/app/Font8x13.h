// The overlay's font in the browser, which has no bitmap fonts: 8x13 cells for printable ASCII.
#pragma once

#include <cstdint>

namespace app
{

inline constexpr int font8x13First = 32; // the space
inline constexpr int font8x13GlyphCount = 95;
inline constexpr int font8x13Width = 8;
inline constexpr int font8x13Height = 13;
// Rows of a cell below the baseline.
inline constexpr int font8x13Descent = 2;

// Each glyph's rows from the top of its cell; bit 7 is the leftmost pixel.
extern const std::uint8_t font8x13Rows[font8x13GlyphCount][font8x13Height];

} // namespace app
