#pragma once

#include "engine/math/Vector3.h"

namespace game {

/// Rounding of positions to integer cells. Halves go to the even neighbour (2.5 -> 2, 3.5 -> 4,
/// -2.5 -> -2); values beyond the int range saturate and NaN gives 0.
class Vector3Extensions {
public:
    Vector3Extensions() = delete;

    static engine::Vector3Int RoundVector3ToInt(engine::Vector3 v);
    /// Rounds with a dead band on x and z: a position more than half a cell from prevTilePos is
    /// pulled back towards it by minOffset first, so it changes cell only once it is past the
    /// midpoint by more than minOffset. y is rounded plainly.
    static engine::Vector3Int RoundVector3ToIntWithMinOffset(engine::Vector3 v,
                                                             engine::Vector3Int prevTilePos,
                                                             float minOffset);
};

}  // namespace game
