/*
 * Builds, combines and interpolates rotations, and converts them to and from Euler angles in
 * degrees. Euler() multiplies three AngleAxis() turns, and eulerAngles() undoes exactly that
 * order, so the two must change together. Rotating a vector and reading angles both assume unit
 * length; LookRotation() and the near-equal path of Slerp() normalise their results to keep it.
 */
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 57.29578f;

// Brings an angle into [0, 360). fmod keeps the sign, so -90 becomes 270; a tiny negative angle
// plus 360 can round to 360 itself, which the second test turns into 0.
float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0.0f) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;
    return a;
}
}  // namespace

Quaternion Quaternion::AngleAxis(float deg, const Vector3& axis) {
    const Vector3 n = axis.normalized();
    // A quaternion stores half the angle: 90 degrees about y gives roughly (0, 0.707, 0, 0.707).
    const float h = deg * kDegToRad * 0.5f;
    const float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // z first, then x, then y: q = qy * qx * qz.
    return AngleAxis(yDeg, Vector3::up()) * AngleAxis(xDeg, Vector3::right()) *
           AngleAxis(zDeg, Vector3::forward());
}

// The product applies `o` first and then this rotation, so swapping the operands gives a different
// turn.
Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(const Vector3& v) const {
    if (isIdentity()) return v;  // keeps positions exact under unrotated parents
    const Vector3 u{x, y, z};
    // For a unit quaternion this equals q * v * inverse(q) with two cross products in place of two
    // full quaternion products.
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

Quaternion Quaternion::normalized() const {
    const float m = std::sqrt(x * x + y * y + z * z + w * w);
    // Too short to have a direction; dividing would give huge values or NaN.
    if (m < 1e-12f) return identity();
    return {x / m, y / m, z / m, w / m};
}

Vector3 Quaternion::eulerAngles() const {
    // Inverse of q = qy * qx * qz (rotation matrix R = Ry Rx Rz).
    const float sinX = 2.0f * (w * x - y * z);
    float ex, ey, ez;
    // Near 90 degrees of x, the y and z turns share one axis and only their combination can be
    // recovered. Euler(90, 30, 10) reads back as about (90, 20, 0), which is the same rotation.
    // The early cutoff also keeps asin away from arguments beyond 1 caused by rounding.
    if (std::fabs(sinX) >= 0.99999f) {
        // Gimbal lock: put all of the remaining turn into y.
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(2.0f * (x * z - w * y) * -1.0f, 1.0f - 2.0f * (y * y + z * z)) * kRadToDeg;
        ez = 0.0f;
    } else {
        ex = std::asin(sinX) * kRadToDeg;
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRadToDeg;
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRadToDeg;
    }
    return {wrap360(ex), wrap360(ey), wrap360(ez)};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() < 1e-12f) return identity();
    Vector3 r = Vector3::Cross(up, f);
    // Looking straight up or down with the default `up` gives a zero cross product, so the z axis
    // serves as the reference.
    if (r.sqrMagnitude() < 1e-12f) r = Vector3::Cross(Vector3{0, 0, 1}, f);
    r = r.normalized();
    // f and r are perpendicular unit vectors, so u already has length 1.
    const Vector3 u = Vector3::Cross(f, r);
    // Columns r, u, f form the rotation matrix.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // In each branch s is four times the component under the root. Choosing by the trace, or else
    // by the largest diagonal entry, keeps that divisor well away from zero.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, Quaternion b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float cosHalf = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
    if (cosHalf < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosHalf = -cosHalf;
    }
    // Rotations less than about 3.6 degrees apart: sinHalf would be close to zero, so a straight
    // blend, normalised afterwards, replaces the division.
    if (cosHalf > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}
            .normalized();
    }
    const float half = std::acos(cosHalf);
    const float sinHalf = std::sqrt(1.0f - cosHalf * cosHalf);
    // Weights for an even turning speed. For rotations 90 degrees apart, half is 45 degrees and t
    // = 0.5 gives both weights 0.383 / 0.707 = 0.541.
    const float ra = std::sin((1.0f - t) * half) / sinHalf;
    const float rb = std::sin(t * half) / sinHalf;
    return {a.x * ra + b.x * rb, a.y * ra + b.y * rb, a.z * ra + b.z * rb, a.w * ra + b.w * rb};
}

}  // namespace engine
