/*
 * Turns linear progress into eased progress, one stateless closed formula per curve.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {

float Evaluate(Ease ease, float t) {
    if (t <= 0.0f) return 0.0f;
    // Out-of-range progress is clamped here, and rounding in a curve cannot spoil the exact end
    // value.
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2.0f);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::OutCubic: {
            const float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::OutBack: {
            constexpr float s = 1.70158f;
            const float u = t - 1.0f;
            // Overshoots before settling: t = 0.5 gives u = -0.5 and about 1.088, so callers must
            // accept results above 1.
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutSine:
            return -0.5f * (std::cos(3.14159265f * t) - 1.0f);
    }
    return t;
}

}  // namespace engine
