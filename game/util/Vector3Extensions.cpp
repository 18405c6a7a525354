/*
 * Rounds float positions to integer cells, either plainly or with an offset added first that holds
 * x and z to the previous cell near a midpoint.
 */
#include "game/util/Vector3Extensions.h"

#include <cmath>
#include <limits>

namespace game {

namespace {

int RoundToInt(float f) {
    // nearbyint rounds halves to even in the default rounding mode; the casts below must not
    // see values outside int, which would be undefined.
    const double r = std::nearbyint(static_cast<double>(f));
    if (std::isnan(r)) return 0;
    // Double holds the int limits exactly; in float the maximum would round up to one past the
    // range.
    if (r >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (r <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

float DeadBandOffset(float value, int previous, float minOffset) {
    const float d = value - static_cast<float>(previous);
    if (d > 0.5f) return -minOffset;
    if (d < -0.5f) return minOffset;
    return 0.0f;
}

}  // namespace

engine::Vector3Int Vector3Extensions::RoundVector3ToInt(engine::Vector3 v) {
    return {RoundToInt(v.x), RoundToInt(v.y), RoundToInt(v.z)};
}

engine::Vector3Int Vector3Extensions::RoundVector3ToIntWithMinOffset(engine::Vector3 v,
                                                                     engine::Vector3Int prevTilePos,
                                                                     float minOffset) {
    const float x = v.x + DeadBandOffset(v.x, prevTilePos.x, minOffset);
    const float z = v.z + DeadBandOffset(v.z, prevTilePos.z, minOffset);
    return {RoundToInt(x), RoundToInt(v.y), RoundToInt(z)};
}

}  // namespace game
