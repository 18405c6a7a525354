/*
 * Pins down how a position becomes an integer cell: exact halves go to the even neighbour, values
 * an int can't hold are clamped, and a previous cell can hold on to a position that has moved a
 * little past halfway.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "game/util/Vector3Extensions.h"

using engine::Vector3;
using engine::Vector3Int;
using game::Vector3Extensions;

TEST(Vector3Extensions, RoundsHalvesToEven) {
    // Columns: position, cell.
    struct Case {
        Vector3 v;
        Vector3Int cell;
    };
    // For example 2.5 gives 2 but 3.5 gives 4. The last row uses the floats directly below and
    // above 2.5, which must still go to their own nearest cell.
    const std::vector<Case> cases = {
        {{2.5f, -0.5f, 3.5f}, {2, 0, 4}},
        {{-2.5f, 1.5f, 0.49f}, {-2, 2, 0}},
        {{-3.5f, 4.5f, -0.51f}, {-4, 4, -1}},
        {{2.4999998f, 2.5000002f, 0.0f}, {2, 3, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Vector3Extensions::RoundVector3ToInt(c.v), c.cell)
            << c.v.x << ", " << c.v.y << ", " << c.v.z;
    }
}

TEST(Vector3Extensions, OutOfRangeValuesDoNotWrap) {
    const float inf = std::numeric_limits<float>::infinity();
    // Converting such floats straight to int is undefined in C++, so they need handling first.
    // Each component is treated separately: too large gives the maximum, too small the minimum,
    // and NaN gives 0.
    const Vector3Int r = Vector3Extensions::RoundVector3ToInt(
        {inf, -3e10f, std::numeric_limits<float>::quiet_NaN()});
    EXPECT_EQ(r.x, std::numeric_limits<int>::max());
    EXPECT_EQ(r.y, std::numeric_limits<int>::min());
    EXPECT_EQ(r.z, 0);
}

TEST(Vector3Extensions, MinOffsetGivesADeadBandOnXAndZ) {
    // Columns: position, previous cell, minOffset, cell.
    struct Case {
        Vector3 v;
        Vector3Int prev;
        float minOffset;
        Vector3Int cell;
    };
    const Vector3Int prev{3, 0, 3};
    // The position is pulled towards prev by minOffset before rounding, so with 0.2 the cell
    // changes near 3.7 and 2.3 instead of 3.5 and 2.5. In the last row a pull would give 3.3 and
    // 2.7, both rounding to 3.
    const std::vector<Case> cases = {
        {{3.6f, 0, 3}, prev, 0.2f, {3, 0, 3}},   // 3.4 is rounded
        {{3.75f, 0, 3}, prev, 0.2f, {4, 0, 3}},  // 3.55
        {{2.45f, 0, 3}, prev, 0.2f, {3, 0, 3}},  // 2.65
        {{2.25f, 0, 3}, prev, 0.2f, {2, 0, 3}},  // 2.45
        {{3, 0, 3.6f}, prev, 0.2f, {3, 0, 3}},   // the same on z
        {{3, 0, 3.75f}, prev, 0.2f, {3, 0, 4}},
        {{3, 0, 2.45f}, prev, 0.2f, {3, 0, 3}},
        {{3, 0, 2.25f}, prev, 0.2f, {3, 0, 2}},
        {{3, 3.6f, 3}, prev, 0.2f, {3, 4, 3}},     // y has no dead band
        {{3.5f, 0, 2.5f}, prev, 0.2f, {4, 0, 2}},  // exactly half a cell away: no offset, to even
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Vector3Extensions::RoundVector3ToIntWithMinOffset(c.v, c.prev, c.minOffset),
                  c.cell)
            << c.v.x << ", " << c.v.y << ", " << c.v.z;
    }
}
