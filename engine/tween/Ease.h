#pragma once

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, OutBack, InOutSine };

/// Eased progress for t in [0, 1]; every curve starts at 0 and ends exactly at 1.
float Evaluate(Ease ease, float t);

}  // namespace engine
