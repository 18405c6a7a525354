/*
 * Copies components one for one, with no change of axis, sign or unit, and compares Bullet
 * transforms either exactly or within a tolerance.
 */
#pragma once

// Between the engine's vectors, rotations and transforms and Bullet's. Used by the physics world's
// sources alone.
#include <LinearMath/btTransform.h>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

inline btVector3 bt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 vec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion bt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion quat(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

// Only rotation and position enter the pose; a btTransform built this way carries no scale.
inline btTransform poseOf(const Transform& t) {
    return btTransform(bt(t.rotation()), bt(t.position()));
}

// Exact on purpose of the comparison itself: a basis off by one rounding step does not count as
// identity.
inline bool isIdentity(const btTransform& t) {
    const btMatrix3x3& b = t.getBasis();
    return t.getOrigin() == btVector3(0, 0, 0) && b[0] == btVector3(1, 0, 0) &&
           b[1] == btVector3(0, 1, 0) && b[2] == btVector3(0, 0, 1);
}

inline bool nearlyEqual(const btTransform& a, const btTransform& b) {
    // The square of 1e-6, compared with squared lengths. An origin 2e-6 away gives 4e-12 and
    // counts as different; each row of the basis is held to the same limit.
    constexpr btScalar eps2 = btScalar(1e-12);
    if ((a.getOrigin() - b.getOrigin()).length2() > eps2) return false;
    for (int r = 0; r < 3; ++r)
        if ((a.getBasis()[r] - b.getBasis()[r]).length2() > eps2) return false;
    return true;
}

}  // namespace engine
