/*
 * Animates an object's local scale with one coroutine at a time, relative to the scale recorded in
 * Awake. Both fades stop the running routine first, then sample their curve once a frame until a
 * randomly varied duration has passed. A grow-in ends at the recorded scale; a fade-out ends by
 * switching the object off.
 */
#include "game/presentation/ScaleAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/time/Time.h"

namespace game::Common::Controllers {

namespace {
float Clamp01(float v) {
    if (v < 0.0f) return 0.0f;
    if (v > 1.0f) return 1.0f;
    return v;
}
}  // namespace

// The coroutine handle is left out, so a copy never holds, or stops, the original's routine.
ScaleAnimator::ScaleAnimator(const ScaleAnimator& o)
    : Behaviour(o),
      FadeInCurve(o.FadeInCurve),
      FadeOutCurve(o.FadeOutCurve),
      Duration(o.Duration),
      RandomVariation(o.RandomVariation),
      Factor(o.Factor),
      PlayOnEnabled(o.PlayOnEnabled),
      _initialScale(o._initialScale) {}

void ScaleAnimator::Awake() {
    _initialScale = transform()->localScale();
}

void ScaleAnimator::OnEnable() {
    if (PlayOnEnabled && !activating_) FadeIn(1.0f);
}

void ScaleAnimator::OnDisable() {
    // The engine ends an inactive object's routines; the handle must not outlive them.
    _spawnAnimationCoroutine = {};
}

void ScaleAnimator::FadeIn(float scale) {
    Stop();
    // Routines only run on active objects, so the grow-in switches its object on before its
    // first step rather than inside it. Our own OnEnable must not start a second grow-in then.
    if (!gameObject()->activeInHierarchy()) {
        activating_ = true;
        gameObject()->SetActive(true);
        activating_ = false;
    }
    _spawnAnimationCoroutine = StartCoroutine(FadeInRoutine(scale));
}

void ScaleAnimator::FadeOut() {
    Stop();
    _spawnAnimationCoroutine = StartCoroutine(FadeOutRoutine());
}

void ScaleAnimator::Stop() {
    if (_spawnAnimationCoroutine.value == 0) return;
    StopCoroutine(_spawnAnimationCoroutine);
    _spawnAnimationCoroutine = {};
}

// With an initial 2 and amount 1.5, weight 1 gives 3, weight 0.5 gives 2.5 and weight 0 stays at
// 2.
void ScaleAnimator::ApplyScale(float amount, float weight) {
    // initial + (initial * amount - initial) * weight, per axis.
    const engine::Vector3 i = _initialScale;
    transform()->SetLocalScale({i.x + (i.x * amount - i.x) * weight,
                                i.y + (i.y * amount - i.y) * weight,
                                i.z + (i.z * amount - i.z) * weight});
}

engine::Routine ScaleAnimator::FadeInRoutine(float scale) {
    const float r = engine::Random::Range(0.0f, 1.0f);
    const float d = Duration + r * RandomVariation;
    const float start = engine::Time::time();
    const float end = start + d;
    for (;;) {
        const float now = engine::Time::time();
        // Checked before the division below: with a zero duration, end equals start and the
        // routine finishes without dividing by d.
        if (!(now < end)) {
            transform()->SetLocalScale(_initialScale);
            _spawnAnimationCoroutine = {};
            co_return;
        }
        const float p = (now - start) / d;
        const float c = FadeInCurve.Evaluate(p);
        // Only the weight is clamped, so a curve value above 1 can overshoot the initial size.
        ApplyScale(c, Clamp01(Factor * scale));
        co_await engine::NextFrame{};
    }
}

engine::Routine ScaleAnimator::FadeOutRoutine() {
    const float r = engine::Random::Range(0.0f, 1.0f);
    const float d = Duration + r * RandomVariation;
    const float start = engine::Time::time();
    const float end = start + d;
    for (;;) {
        const float now = engine::Time::time();
        if (!(now < end)) {
            // Restored just before switching off, so the object has its full size when it is next
            // activated.
            transform()->SetLocalScale(_initialScale);
            gameObject()->SetActive(false);
            _spawnAnimationCoroutine = {};
            co_return;
        }
        const float p = (now - start) / d;
        // Here the curve gives the share taken away: 0.25 leaves three quarters of the size, 1
        // leaves nothing. The clamp keeps an overshooting curve from flipping the scale's sign.
        const float w = Clamp01(FadeOutCurve.Evaluate(p));
        // initial + (0 - initial) * w
        const engine::Vector3 i = _initialScale;
        transform()->SetLocalScale(
            {i.x + (0.0f - i.x) * w, i.y + (0.0f - i.y) * w, i.z + (0.0f - i.z) * w});
        co_await engine::NextFrame{};
    }
}

}  // namespace game::Common::Controllers
