/*
 * Builds and combines 4x4 transforms for column vectors, stored column by column, so m[12] to
 * m[14] hold the translation. The builders write only the entries that differ from a default Mat4,
 * which they rely on being the identity. A product applies its right operand first, so a point
 * goes through model, view and projection as projection * view * model. View space looks down -z,
 * and both projections map the near plane to -1 and the far plane to 1.
 */
#include "render/Mat4.h"

#include <cmath>

namespace render {

using engine::Quaternion;
using engine::Vector3;

Mat4 Mat4::Translation(const Vector3& t) {
    Mat4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::Scaling(const Vector3& s) {
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

// Expects a unit quaternion; another length would distort the result. A quarter turn about z has z
// = w = 0.7071, so at(0, 0) is 0, at(1, 0) is 1 and the x axis turns onto y.
Mat4 Mat4::Rotation(const Quaternion& q) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    Mat4 r;
    r.at(0, 0) = 1 - 2 * (y * y + z * z);
    r.at(0, 1) = 2 * (x * y - w * z);
    r.at(0, 2) = 2 * (x * z + w * y);
    r.at(1, 0) = 2 * (x * y + w * z);
    r.at(1, 1) = 1 - 2 * (x * x + z * z);
    r.at(1, 2) = 2 * (y * z - w * x);
    r.at(2, 0) = 2 * (x * z - w * y);
    r.at(2, 1) = 2 * (y * z + w * x);
    r.at(2, 2) = 1 - 2 * (x * x + y * y);
    return r;
}

// Equals Translation(t) * Rotation(q) * Scaling(s) without the two products: scaling on the right
// multiplies whole columns, and the translation is untouched by either. A point is thus scaled,
// then turned, then moved.
Mat4 Mat4::TRS(const Vector3& t, const Quaternion& q, const Vector3& s) {
    Mat4 r = Rotation(q);
    for (int row = 0; row < 3; ++row) {
        r.at(row, 0) *= s.x;
        r.at(row, 1) *= s.y;
        r.at(row, 2) *= s.z;
    }
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

// `n` and `f` are positive distances in front of the eye and must differ. With n = 1 and f = 3,
// m[10] is -2 and m[14] is -3: z = -1 gives -1 over w = 1, and z = -3 gives 3 over w = 3, so depth
// runs from -1 to 1.
Mat4 Mat4::Perspective(float tanHalfFovY, float aspect, float n, float f) {
    Mat4 r;
    r.m[0] = 1.0f / (aspect * tanHalfFovY);
    r.m[5] = 1.0f / tanHalfFovY;
    r.m[10] = -(f + n) / (f - n);
    // Makes w equal to -z, the distance the later divide needs; m[15] is cleared below so that the
    // identity's 1 does not add to it.
    r.m[11] = -1.0f;
    r.m[14] = -2.0f * f * n / (f - n);
    r.m[15] = 0.0f;
    return r;
}

Mat4 Mat4::Orthographic(float l, float rt, float b, float t, float n, float f) {
    Mat4 r;
    r.m[0] = 2.0f / (rt - l);
    r.m[5] = 2.0f / (t - b);
    r.m[10] = -2.0f / (f - n);
    r.m[12] = -(rt + l) / (rt - l);
    r.m[13] = -(t + b) / (t - b);
    r.m[14] = -(f + n) / (f - n);
    return r;
}

// The three axes must be unit length and at right angles, since their rows serve as the inverse of
// the camera's rotation. For an eye at (0, 0, 5) with forward (0, 0, -1), the third row is (0, 0,
// 1) with offset -5, so the world origin lands at z = -5, in front of the camera.
Mat4 Mat4::View(const Vector3& eye, const Vector3& right, const Vector3& up,
                const Vector3& forward) {
    Mat4 r;
    const Vector3 rows[3] = {right, up, -forward};
    for (int i = 0; i < 3; ++i) {
        r.at(i, 0) = rows[i].x;
        r.at(i, 1) = rows[i].y;
        r.at(i, 2) = rows[i].z;
        r.at(i, 3) = -Vector3::Dot(rows[i], eye);
    }
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

// Leaves out the fourth row and does not divide by w, so it suits affine matrices. Points going
// through a perspective matrix need TransformPoint4, whose caller divides by out[3].
Vector3 Mat4::TransformPoint(const Vector3& p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

void Mat4::TransformPoint4(const Vector3& p, float out[4]) const {
    for (int row = 0; row < 4; ++row)
        out[row] = at(row, 0) * p.x + at(row, 1) * p.y + at(row, 2) * p.z + at(row, 3);
}

// Treats w as 0, so translation has no effect. Scale still does, and the result is not normalised.
Vector3 Mat4::TransformDirection(const Vector3& d) const {
    return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
            m[2] * d.x + m[6] * d.y + m[10] * d.z};
}

// Expands along the first row of the upper 3x3 part. For a TRS matrix this is the product of the
// scales, so (-1, 2, 3) gives -6; a negative sign means the transform mirrors, which reverses
// triangle winding.
float Mat4::Determinant3() const {
    return at(0, 0) * (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) -
           at(0, 1) * (at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0)) +
           at(0, 2) * (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0));
}

// Divides the adjugate by the determinant. The formulas hold for row or column storage alike,
// because the inverse of a transpose is the transpose of the inverse.
Mat4 Mat4::Inverse() const {
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Reuses four cofactors already in `inv`, so the determinant costs only four more products.
    const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // A matrix this close to singular yields a default Mat4, with no other signal to the caller. A
    // uniform scale of 1e-7 has a determinant of 1e-21 and ends here, while 1e-6 gives 1e-18 and
    // is inverted.
    if (std::fabs(det) < 1e-20f) return {};
    Mat4 r;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
}

}  // namespace render
