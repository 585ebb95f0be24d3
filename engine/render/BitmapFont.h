// BitmapFont: the rasteriser's built-in font, with which labels draw their text (scene/Label.h).
//
// One glyph is 5 columns by 9 rows of on/off cells: 7 rows from the cap line down to the baseline,
// then 2 rows for descenders (g, j, p, q, y, commas). It covers printable ASCII (U+0020..U+007E);
// the accented Latin letters of U+00C0..U+00FF draw as their plain letter. Anything else has no
// glyph, and a label draws it as a hollow box.
#pragma once

#include <cstdint>

namespace ek {
namespace bitmapfont {

constexpr int kColumns = 5;
constexpr int kRows = 9;
constexpr int kRowsAboveBaseline = 7;

// The glyph of a code point: kRows bytes, the top row first, bit 4 the leftmost column; null when the
// font has none.
const uint8_t* glyphRows(uint32_t codePoint);

}  // namespace bitmapfont
}  // namespace ek
