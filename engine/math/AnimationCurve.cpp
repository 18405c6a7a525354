/*
 * Builds keyed curves and evaluates them at a given time. The constructor sorts the keys and
 * AddKey() inserts in place, and Evaluate() depends on that order for its binary search. The
 * factories only choose keys and tangents, so a line, an ease and a constant all run through the
 * same cubic formula.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would make the slope below a division by zero.
    if (t0 == t1) return AnimationCurve{Keyframe{t0, v0}};
    const float slope = (v1 - v0) / (t1 - t0);
    // The outer tangents can be 0 because Evaluate() holds the end values outside the keys and
    // never reads them.
    return AnimationCurve{Keyframe{t0, v0, 0.0f, slope}, Keyframe{t1, v1, slope, 0.0f}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve{Keyframe{t0, v0}};
    return AnimationCurve{Keyframe{t0, v0}, Keyframe{t1, v1}};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
    if (t0 == t1) return AnimationCurve{Keyframe{t0, v}};
    return AnimationCurve{Keyframe{t0, v}, Keyframe{t1, v}};
}

int AnimationCurve::AddKey(const Keyframe& key) {
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    // lower_bound gives the first key not earlier than the new one, so a key at the same time can
    // only be here.
    if (it != keys_.end() && it->time == key.time) return -1;
    it = keys_.insert(it, key);
    return static_cast<int>(it - keys_.begin());
}

float AnimationCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    const Keyframe& first = keys_.front();
    const Keyframe& last = keys_.back();
    // Written so that a NaN time reads the first value rather than walking off the keys.
    if (!(t > first.time)) return first.value;
    if (t >= last.time) return last.value;

    // First key strictly after t; the segment starts at the key before it. Because
    // first.time < t < last.time, both keys exist and k1.time > k0.time.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), t,
                               [](float v, const Keyframe& k) { return v < k.time; });
    // With keys at times 0, 1, 1 and 2, t = 1 picks the key at 2 and the second key at 1, so the
    // curve jumps to the later duplicate.
    const Keyframe& k1 = *it;
    const Keyframe& k0 = *(it - 1);

    // A step holds the earlier value until t reaches the next key; an infinite tangent would spoil
    // the sum below.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;

    const float dt = k1.time - k0.time;
    const float s = (t - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Slopes are per unit of time but s runs from 0 to 1, hence the factor dt. Linear(0, 0, 2, 10)
    // has slope 5, so m0 = m1 = 10; at t = 1 the terms are 0 + 1.25 + 5 - 1.25 = 5.
    const float m0 = k0.outTangent * dt;
    const float m1 = k1.inTangent * dt;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * m0 + h01 * k1.value + h11 * m1;
}

}  // namespace engine
