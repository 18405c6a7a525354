#pragma once

namespace engine {

/// Exact overlap tests between collider shapes in world space, in double precision on the
/// shapes' true dimensions. Two shapes overlap when one reaches more than `depth` into the other:
/// shapes whose surfaces merely touch (bricks on neighbouring cells) do not.
struct ShapeOverlap {
    struct Shape {
        enum Kind { Box, Sphere, Capsule } kind = Box;
        double center[3] = {0, 0, 0};
        /// The shape's own x, y and z axes in world space (unit length).
        double axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        double half[3] = {0, 0, 0};  ///< box
        double radius = 0;           ///< sphere, capsule
        double halfSegment = 0;      ///< capsule: half its straight part
        int axis = 1;                ///< capsule: 0 = x, 1 = y, 2 = z
    };

    static bool Overlap(const Shape& a, const Shape& b, double depth);
};

}  // namespace engine
