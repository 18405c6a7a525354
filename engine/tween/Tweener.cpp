/*
 * Runs timed value changes as closures: each factory method captures a start value and packs an
 * apply function, a duration and a Ref to the owner into a Tween, which add() either finishes on
 * the spot or queues. Advance then feeds each queued tween its progress. Killing only sets a flag,
 * and Advance erases flagged tweens at the end of its pass.
 */
#include "engine/tween/Tweener.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/TimeState.h"

namespace engine {

Tweener::Id Tweener::add(Tween t) {
    t.id = nextId_++;
    const Id id = t.id;
    // Such a tween never enters the list, so its id matches nothing in a later Kill, and
    // onComplete has run before the caller receives that id.
    if (t.duration <= 0.0f) {
        // Zero duration: the end value now, and the completion call with it.
        t.apply(1.0f);
        if (t.options.onComplete) t.options.onComplete();
        return id;
    }
    tweens_.push_back(std::move(t));
    return id;
}

Tweener::Id Tweener::Move(Transform& transform, const Vector3& to, float duration,
                          TweenOptions options) {
    GameObject* go = transform.gameObject();
    const Vector3 from = transform.position();
    const Ease ease = options.ease;
    // The closure holds the transform by plain reference; Advance tests the Ref to its object
    // before each apply, so a destroyed target is not written to.
    Tween t{0,
            go,
            Ref<Object>(go),
            [&transform, from, to, ease](float p) {
                transform.SetPosition(p >= 1.0f ? to : Vector3::Lerp(from, to, Evaluate(ease, p)));
            },
            duration,
            0.0,
            std::move(options)};
    return add(std::move(t));
}

Tweener::Id Tweener::Float(const Object& target, std::function<float()> get,
                           std::function<void(float)> set, float to, float duration,
                           TweenOptions options) {
    // Read once, at creation: later changes to the value by other code do not shift the path and
    // are overwritten by the next apply.
    const float from = get();
    const Ease ease = options.ease;
    Tween t{0,
            &target,
            Ref<Object>(const_cast<Object*>(&target)),
            [set = std::move(set), from, to, ease](float p) {
                set(p >= 1.0f ? to : from + (to - from) * Evaluate(ease, p));
            },
            duration,
            0.0,
            std::move(options)};
    return add(std::move(t));
}

Tweener::Id Tweener::DelayedCall(const Object& owner, float delay, TweenOptions options) {
    Tween t{0,
            &owner,
            Ref<Object>(const_cast<Object*>(&owner)),
            [](float) {},
            delay,
            0.0,
            std::move(options)};
    return add(std::move(t));
}

int Tweener::Kill(const Object& target) {
    int n = 0;
    for (Tween& t : tweens_)
        if (t.target == &target && !t.killed) {
            // Marked rather than erased, because a completion call may kill tweens while Advance
            // is walking the list by index. Until that pass ends, count() still includes them.
            t.killed = true;
            ++n;
        }
    return n;
}

void Tweener::Kill(Id id) {
    for (Tween& t : tweens_)
        if (t.id == id) t.killed = true;
}

bool Tweener::IsTweening(const Object& target) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const Tween& t) { return t.target == &target && !t.killed; });
}

void Tweener::Advance() {
    // Tweens made by completion calls join from the next frame on.
    const size_t n = tweens_.size();
    // Indexing keeps working when a completion call appends a tween and the vector reallocates;
    // iterators would not.
    for (size_t i = 0; i < n; ++i) {
        if (tweens_[i].killed) continue;
        if (!tweens_[i].alive) {
            tweens_[i].killed = true;
            continue;
        }
        Tween& t = tweens_[i];
        t.elapsed += t.options.ignoreTimeScale ? time_.unscaledDeltaTime : time_.deltaTime;
        if (t.elapsed >= t.duration) {
            // Set before the callbacks, so IsTweening no longer counts this tween when onComplete
            // asks.
            t.killed = true;
            t.apply(1.0f);
            auto done = std::move(t.options.onComplete);  // `t` may move once this runs
            if (done) done();
        } else {
            t.apply(static_cast<float>(t.elapsed / t.duration));
        }
    }
    tweens_.erase(
        std::remove_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.killed; }),
        tweens_.end());
}

}  // namespace engine
