/*
 * Defines the shared factor pairs; the canvas compares blends with ALPHA_PREMULTIPLIED by value to
 * choose its source-over shortcuts.
 */
#include "render/BlendFunc.h"

namespace ek {

const BlendFunc BlendFunc::DISABLE{BlendFactor::ONE, BlendFactor::ZERO};
const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{BlendFactor::ONE, BlendFactor::ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{BlendFactor::SRC_ALPHA, BlendFactor::ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::ADDITIVE{BlendFactor::SRC_ALPHA, BlendFactor::ONE};

}  // namespace ek
