#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

/// Exact ray tests against the collider shapes, worked in double precision on the shapes' true
/// dimensions (no collision margins), so that a box face at x = 2.5 is hit at 2.5 and the game can
/// round hit points onto cells. A ray that starts inside a shape does not hit it.
struct ShapeRaycast {
    struct Ray {
        Vector3 origin;
        double dir[3];       ///< unit length
        double maxDistance;  ///< hits beyond are ignored
    };
    struct Hit {
        double distance = 0.0;
        double normal[3] = {0.0, 0.0, 0.0};
    };

    /// A box of the given half extents centred on `center`, turned by `rotation`.
    static bool Box(const Ray& ray, const Vector3& center, const Quaternion& rotation,
                    const double halfExtents[3], Hit& hit);
    static bool Sphere(const Ray& ray, const Vector3& center, double radius, Hit& hit);
    /// A capsule along local `axis` (0 = x, 1 = y, 2 = z): a segment of half length `halfSegment`
    /// swept by `radius`.
    static bool Capsule(const Ray& ray, const Vector3& center, const Quaternion& rotation, int axis,
                        double radius, double halfSegment, Hit& hit);
};

}  // namespace engine
