// Blend functions of the software rasteriser (see Canvas.h).
//
// A blend function names the factors applied to the incoming (source) colour and to the colour
// already in the target (destination): out = src * srcFactor + dst * dstFactor, for colour and
// alpha alike. The rasteriser works on premultiplied colours (a texel's colour is multiplied by its
// alpha when sampled), so ALPHA_PREMULTIPLIED is plain "source over" and the default of sprites.
#pragma once

namespace ek {

enum class BlendFactor {
    ZERO,
    ONE,
    SRC_COLOR,
    ONE_MINUS_SRC_COLOR,
    SRC_ALPHA,
    ONE_MINUS_SRC_ALPHA,
    DST_COLOR,
    ONE_MINUS_DST_COLOR,
    DST_ALPHA,
    ONE_MINUS_DST_ALPHA,
};

struct BlendFunc {
    BlendFactor src = BlendFactor::ONE;
    BlendFactor dst = BlendFactor::ONE_MINUS_SRC_ALPHA;

    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }

    // Source replaces destination.
    static const BlendFunc DISABLE;
    // Source over destination (the default).
    static const BlendFunc ALPHA_PREMULTIPLIED;
    // Source alpha applied once more: what a straight-alpha picture would need.
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    // Source added to destination, weighted by source alpha.
    static const BlendFunc ADDITIVE;
};

}  // namespace ek
