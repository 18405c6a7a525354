/*
 * Supplies the small value types for positions, directions and grid cells that the rest of the
 * maths builds on. Operators return new values, and the compound assignments are written in terms
 * of them. Lengths, distances and normalising all go through sqrMagnitude(), so its limits apply
 * to them too. Apart from normalized(), the arithmetic does not guard against zero, infinite or
 * NaN input; isFinite() is there for callers that need the test.
 */
#pragma once

#include <cmath>
#include <limits>

namespace engine {

/// Three 32-bit floats. The floor is the x-z plane, y is up; x grows to the East, z to the North.
struct Vector3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    // Equals itself under ==, which NaN would not, while isFinite() rejects it.
    static constexpr Vector3 negativeInfinity() {
        constexpr float inf = std::numeric_limits<float>::infinity();
        return {-inf, -inf, -inf};
    }

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // Dividing by zero gives infinities or NaN, so a caller that may hold a zero checks first, as
    // normalized() does.
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    // The whole sum is computed before the assignment, so `v += v` reads unchanged components.
    Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
    Vector3& operator-=(const Vector3& o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    /// Exact comparison, component by component.
    constexpr bool operator==(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }
    // Defined through ==, so a vector holding a NaN differs even from itself.
    constexpr bool operator!=(const Vector3& o) const { return !(*this == o); }

    // Index 0 is x and 1 is y; any other index reaches z, so callers must keep i within 0 to 2.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
    // Avoids the square root when lengths are only compared; the limit must then be squared too.
    // Components above about 1.8e19 overflow to infinity here.
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // The result has length 1 or is exactly zero, so callers can test for zero to detect a missing
    // direction. (3, 0, 4) has magnitude 5 and gives (0.6, 0, 0.8).
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? *this / m : zero();
    }

    static constexpr float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // Swapping the arguments flips the sign. Cross(up(), forward()) is right(), the order
    // LookRotation() uses to find its x axis.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Multiplies axis by axis; unlike Dot() it gives a vector.
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
    // t is not clamped: from 0 to 10, t = 1.5 gives 15. At t = 1 rounding may leave the result
    // slightly off b.
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    /// Critically damped smoothing towards target (the usual game-engine formula); velocity carries
    /// the state from call to call. Settles in about smoothTime seconds.
    static Vector3 SmoothDamp(const Vector3& current, Vector3 target, Vector3& velocity,
                              float smoothTime, float deltaTime,
                              float maxSpeed = std::numeric_limits<float>::infinity());
};

// Lets the factor stand on the left; it forwards to the member so both orders give the same
// result.
constexpr Vector3 operator*(float s, const Vector3& v) {
    return v * s;
}

struct Vector2 {
    float x = 0.0f, y = 0.0f;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vector2& o) const { return x == o.x && y == o.y; }
    float magnitude() const { return std::sqrt(x * x + y * y); }
};

// Has no constructors, so it is filled by braces, as in {1, 0, 2}; axes left out are 0.
struct Vector3Int {
    int x = 0, y = 0, z = 0;
    constexpr bool operator==(const Vector3Int& o) const {
        return x == o.x && y == o.y && z == o.z;
    }
};

}  // namespace engine
