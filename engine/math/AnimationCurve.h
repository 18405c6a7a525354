#pragma once

#include <initializer_list>
#include <vector>

namespace engine {

/// One key of an AnimationCurve. Tangents are slopes (value per unit of time) on either side of
/// the key; an infinite tangent makes the segment it touches a step.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
    constexpr Keyframe(float time_, float value_, float in, float out)
        : time(time_), value(value_), inTangent(in), outTangent(out) {}
    constexpr bool operator==(const Keyframe& o) const {
        return time == o.time && value == o.value && inTangent == o.inTangent &&
               outTangent == o.outTangent;
    }
};

/// A designer-drawn function of one float: keys sorted by time, cubic Hermite segments between
/// them, and the end values held before the first key and after the last. An empty curve reads 0.
class AnimationCurve {
public:
    AnimationCurve() = default;
    /// Keys in any order; they are sorted by time (keys at equal times keep their order).
    explicit AnimationCurve(std::vector<Keyframe> keys);
    AnimationCurve(std::initializer_list<Keyframe> keys)
        : AnimationCurve(std::vector<Keyframe>(keys)) {}

    /// Straight line from (t0, v0) to (t1, v1); a single key when t0 == t1.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// S-shaped ease from (t0, v0) to (t1, v1), flat at both ends; a single key when t0 == t1.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    /// The value v from t0 to t1 (and, clamped, everywhere).
    static AnimationCurve Constant(float t0, float t1, float v);

    float Evaluate(float t) const;

    /// Inserts a key in time order and returns its index; a key at a time already taken is
    /// refused (-1), so a curve never holds two keys at one time through this call.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value}); }

    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    bool operator==(const AnimationCurve& o) const { return keys_ == o.keys_; }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
