#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace render {

/// A 4x4 matrix in column-major order, the layout GL takes.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 Identity() { return {}; }
    static Mat4 Translation(const engine::Vector3& t);
    static Mat4 Scaling(const engine::Vector3& s);
    static Mat4 Rotation(const engine::Quaternion& q);
    /// T * R * S: the placement of a transform.
    static Mat4 TRS(const engine::Vector3& t, const engine::Quaternion& r,
                    const engine::Vector3& s);
    /// Right-handed GL projection looking down -z, depth mapped to [-1, 1].
    static Mat4 Perspective(float tanHalfFovY, float aspect, float nearZ, float farZ);
    static Mat4 Orthographic(float left, float right, float bottom, float top, float nearZ,
                             float farZ);
    /// World to view for an eye with the given basis: right, up and forward (the way it looks).
    static Mat4 View(const engine::Vector3& eye, const engine::Vector3& right,
                     const engine::Vector3& up, const engine::Vector3& forward);

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    Mat4 operator*(const Mat4& o) const;
    engine::Vector3 TransformPoint(const engine::Vector3& p) const;
    /// x, y, z and w of M * (p, 1).
    void TransformPoint4(const engine::Vector3& p, float out[4]) const;
    engine::Vector3 TransformDirection(const engine::Vector3& d) const;
    /// Determinant of the upper 3x3 block: negative for a mirroring transform.
    float Determinant3() const;
    /// General inverse; the identity for a singular matrix.
    Mat4 Inverse() const;
};

}  // namespace render
