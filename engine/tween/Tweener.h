#pragma once

#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"

namespace engine {

class Transform;
struct TimeState;

/// How a tween runs. Defaults: ease-out quadratic, game time.
struct TweenOptions {
    Ease ease = Ease::OutQuad;
    /// Real time, not affected by the time scale.
    bool ignoreTimeScale = false;
    std::function<void()> onComplete;
};

/// Tweens of a scene: values moved from where they are to an end value over a duration, advanced
/// once per frame. A tween ends exactly on its end value; one of zero duration takes it at once,
/// completion call included, inside the call that creates it. A tween whose target has been
/// destroyed ends silently.
class Tweener {
public:
    using Id = unsigned long long;

    explicit Tweener(const TimeState& time) : time_(time) {}

    /// Moves the transform's world position.
    Id Move(Transform& transform, const Vector3& to, float duration, TweenOptions options = {});
    /// Moves a float from its current value, read through `get`, to `to`. `target` owns the value:
    /// Kill(target) stops the tween, and its destruction ends it.
    Id Float(const Object& target, std::function<float()> get, std::function<void(float)> set,
             float to, float duration, TweenOptions options = {});
    /// Calls options.onComplete after `delay` seconds, unless `owner` has been destroyed by then.
    Id DelayedCall(const Object& owner, float delay, TweenOptions options);

    /// Stops the target's tweens without completing them. For a transform pass its scene object.
    int Kill(const Object& target);
    void Kill(Id id);
    bool IsTweening(const Object& target) const;
    size_t count() const { return tweens_.size(); }

    /// Advances every tween by this frame's game or real time.
    void Advance();

private:
    struct Tween {
        Id id;
        const Object* target;
        Ref<Object> alive;
        std::function<void(float)> apply;  // eased progress 0..1 -> value
        float duration;
        double elapsed = 0.0;
        TweenOptions options;
        bool killed = false;
    };
    Id add(Tween t);

    const TimeState& time_;
    std::vector<Tween> tweens_;
    Id nextId_ = 1;
};

}  // namespace engine
