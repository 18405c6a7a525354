/*
 * Moves a point towards a target with a damped spring step, keeping its speed in the caller's
 * `velocity` between calls.
 */
#include "engine/math/Vector3.h"

#include <algorithm>

namespace engine {

Vector3 Vector3::SmoothDamp(const Vector3& current, Vector3 target, Vector3& velocity,
                            float smoothTime, float deltaTime, float maxSpeed) {
    // Keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A polynomial approximation of e^-x, the decay over this step.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    Vector3 change = current - target;
    const Vector3 originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    const float sqrLen = change.sqrMagnitude();
    // Limits the distance still to cover, and so the speed; with the default infinite maxSpeed
    // this is never taken.
    if (sqrLen > maxChange * maxChange) change = change / std::sqrt(sqrLen) * maxChange;
    target = current - change;

    const Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * exp;
    Vector3 output = target + (change + temp) * exp;

    // Never overshoot the target.
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        velocity = deltaTime > 0.0f ? (output - originalTo) / deltaTime : Vector3::zero();
    }
    return output;
}

}  // namespace engine
