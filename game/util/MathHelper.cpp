/*
 * Stateless helpers for angles, circles and nearest-point searches. Units differ between them:
 * AngleBetween, RotateDirectionByAngle, NormalizeAngle, ClampAngle and RoundRotation2D work in
 * degrees, while the circle functions and RotateByAngle work in radians. The planes differ too:
 * the circle functions with 3D in their names and RotateByAngle use x and z and return y as 0, the
 * other circle functions use x and y. Check both before feeding one result into another.
 */
#include "game/util/MathHelper.h"

#include <cmath>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace game {

namespace {

constexpr float kDeg2Rad = 0.0174532924f;  // pi / 180 as a float

// Trigonometry is evaluated in double and rounded back, as the runtime's float helpers do.
float Sin(float a) {
    return static_cast<float>(std::sin(static_cast<double>(a)));
}
float Cos(float a) {
    return static_cast<float>(std::cos(static_cast<double>(a)));
}
float Atan2(float y, float x) {
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

// Unsigned angle in degrees between two vectors given by their dot product and squared lengths.
float UnsignedAngle(float dot, float sqrA, float sqrB) {
    const float m = std::sqrt(sqrA * sqrB);
    // A vector of almost no length has no direction, so the angle is 0 and the division below is
    // never by zero.
    if (m < 1e-15f) return 0.0f;
    float c = dot / m;
    // Rounding can push the quotient slightly past 1 or -1, where acos would return NaN.
    if (c < -1.0f) c = -1.0f;
    if (c > 1.0f) c = 1.0f;
    return static_cast<float>(std::acos(static_cast<double>(c))) * MathHelper::kRad2Deg;
}

}  // namespace

float MathHelper::AngleBetween(engine::Vector2 vec1, engine::Vector2 vec2) {
    const engine::Vector2 d = vec2 - vec1;
    // The angle is measured from the x axis: d.x is the dot product of d with (1, 0), whose
    // squared length is 1. From (0, 0) to (0, -2) the cosine is 0, which gives 90, and the lower y
    // of vec2 makes it -90.
    const float angle = UnsignedAngle(d.x, 1.0f, d.x * d.x + d.y * d.y);
    return vec2.y < vec1.y ? -angle : angle;
}

float MathHelper::AngleBetween3D(engine::Vector3 vec1, engine::Vector3 vec2) {
    const float dx = vec2.x - vec1.x;
    const float dy = vec2.y - vec1.y;
    const float angle = UnsignedAngle(dx, 1.0f, dx * dx + dy * dy);
    return vec2.z < vec1.z ? -angle : angle;
}

// Linear and not clamped: from 0..10 to 20..40, 5 gives 30 and 15 gives 50. from1 and to1 must
// differ, as their difference is the divisor.
float MathHelper::Remap(float value, float from1, float to1, float from2, float to2) {
    return from2 + ((value - from1) / (to1 - from1)) * (to2 - from2);
}

// The two points must differ, because the length between them is the divisor.
engine::Vector3 MathHelper::DirectionTo(engine::Vector3 from, engine::Vector3 target) {
    const engine::Vector3 d = target - from;
    const float length = d.magnitude();
    return {d.x / length, d.y / length, d.z / length};
}

engine::Vector3 MathHelper::PerpendicularVector2D(engine::Vector3 vector, bool left) {
    return left ? engine::Vector3{vector.y, -vector.x, 0.0f}
                : engine::Vector3{-vector.y, vector.x, 0.0f};
}

// Turns x and y counter-clockwise for a positive angle and leaves z alone: (1, 0) turned by 90
// becomes (0, 1), apart from rounding.
engine::Vector3 MathHelper::RotateDirectionByAngle(engine::Vector3 direction, float angle) {
    const float a = angle * kDeg2Rad;
    const float c = Cos(a);
    const float s = Sin(a);
    return {direction.x * c - direction.y * s, direction.x * s + direction.y * c, direction.z};
}

engine::Quaternion MathHelper::LookAt2D(engine::Vector3 from, engine::Vector3 target) {
    const float deg = Atan2(from.y - target.y, from.x - target.x) * kRad2Deg - 90.0f;
    return engine::Quaternion::AngleAxis(deg, engine::Vector3::forward());
}

// The result runs from -pi to pi, with 0 along positive x.
float MathHelper::AngleOnCircle(engine::Vector2 circleCenter, engine::Vector2 pointOnCircle) {
    return Atan2(pointOnCircle.y - circleCenter.y, pointOnCircle.x - circleCenter.x);
}

float MathHelper::AngleOnCircle3D(engine::Vector3 circleCenter, engine::Vector3 point) {
    return Atan2(point.z - circleCenter.z, point.x - circleCenter.x);
}

// Returns only the position, so the caller must advance its own angle for the next frame. From
// angle 0 at 2 radians a second, a frame of 0.1 seconds leads to 0.2, or to -0.2 when clockwise.
engine::Vector3 MathHelper::MoveInCircle(engine::Vector3 circleCenter, float radius,
                                         float angleOnCircle, float angularVelocity,
                                         bool clockWise) {
    const float s = clockWise ? -1.0f : 1.0f;
    const float a = angleOnCircle + s * angularVelocity * engine::Time::deltaTime();
    return {circleCenter.x + Cos(a) * radius, circleCenter.y + Sin(a) * radius, 0.0f};
}

// There is no radius parameter: the point lies 1 unit from the centre in x and z.
engine::Vector3 MathHelper::MoveInCircleByAngle3D(engine::Vector3 circleCenter, float startAngle,
                                                  float angle) {
    const float a = startAngle + angle;
    return {circleCenter.x + Cos(a), 0.0f, circleCenter.z + Sin(a)};
}

engine::Vector3 MathHelper::PointOnCircle(engine::Vector3 circleCenter, float angle) {
    return {circleCenter.x + Cos(angle), circleCenter.y + Sin(angle), 0.0f};
}

engine::Vector3 MathHelper::PointOnCircle3D(engine::Vector3 circleCenter, float angle) {
    return {circleCenter.x + Cos(angle), 0.0f, circleCenter.z + Sin(angle)};
}

// Only the heading of the input survives: the result has length 1 however long the vector was, so
// (0, 0, 5) turned by 0 gives about (0, 0, 1).
engine::Vector3 MathHelper::RotateByAngle(engine::Vector3 vector, float angle) {
    const float a = Atan2(vector.z, vector.x) + angle;
    return {Cos(a), 0.0f, Sin(a)};
}

// Starting from maxDistance makes it an exclusive limit: an object exactly that far away isn't
// chosen, and with none nearer the result is null. On a tie the earlier object wins. Entries are
// dereferenced unchecked, so none may be null.
engine::Transform* MathHelper::GetClosest(engine::Vector3 referencePoint,
                                          std::span<engine::Transform* const> objects,
                                          float maxDistance) {
    engine::Transform* best = nullptr;
    float bestDistance = maxDistance;
    for (engine::Transform* t : objects) {
        const float d = engine::Vector3::Distance(t->position(), referencePoint);
        if (d < bestDistance) {
            best = t;
            bestDistance = d;
        }
    }
    return best;
}

engine::Vector3 MathHelper::GetClosest(engine::Vector3 referencePoint,
                                       std::span<const engine::Vector3> objects) {
    // An empty span returns this value, so callers that may pass one must test for it.
    engine::Vector3 best = engine::Vector3::negativeInfinity();
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const engine::Vector3& p : objects) {
        const float d = engine::Vector3::Distance(p, referencePoint);
        if (d < bestDistance) {
            best = p;
            bestDistance = d;
        }
    }
    return best;
}

float MathHelper::NormalizeAngle(float eulerAngle) {
    // fmod keeps the sign of its input, hence the added turn for negatives: -30 gives 330, and 750
    // gives 30.
    const float r = std::fmod(eulerAngle, 360.0f);
    return r < 0.0f ? r + 360.0f : r;
}

float MathHelper::ClampAngle(float angle, float min, float max) {
    // Shifts the range by whole turns to lie around the angle, so the result stays on the angle's
    // own turn and may be outside min..max. For -30..30, an angle of 350 gives k = 360 and a range
    // of 330..390, so 350 is kept; 200 gets the same range and becomes 330.
    const float k = 360.0f * std::floor((angle - ((min + max) * 0.5f - 180.0f)) / 360.0f);
    const float lo = k + min;
    const float hi = k + max;
    // Low bound first, like the runtime's clamp, so a reversed range gives lo.
    if (angle < lo) return lo;
    if (angle > hi) return hi;
    return angle;
}

// Picks the nearest multiple of anglePrecision, which must not be 0, and drops any rotation about
// x and y.
engine::Quaternion MathHelper::RoundRotation2D(engine::Quaternion rotation, float anglePrecision) {
    const float z = rotation.eulerAngles().z;
    const float lo = std::floor(z / anglePrecision) * anglePrecision;
    const float hi = std::ceil(z / anglePrecision) * anglePrecision;
    // The strict comparison sends a tie upwards: 50 with a precision of 20 lies 10 from both 40
    // and 60, and 60 is chosen.
    const float chosen = std::fabs(lo - z) < std::fabs(hi - z) ? lo : hi;
    return engine::Quaternion::Euler(0.0f, 0.0f, chosen);
}

}  // namespace game
