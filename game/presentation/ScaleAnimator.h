#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"

namespace game::Common::Controllers {

/// Grows its object in, or shrinks it away, by animating the local scale along designer curves
/// over Duration plus a random extra of up to RandomVariation seconds (game time). Both
/// animations start from and end at the scale the object had when the component was created.
class ScaleAnimator final : public engine::Behaviour<ScaleAnimator> {
public:
    ScaleAnimator() = default;
    /// Designer fields only: a copy is idle and takes its rest scale when it is created.
    ScaleAnimator(const ScaleAnimator& o);

    /// Scale multiplier over normalised time 0..1 while growing in (not clamped: above 1
    /// overshoots the rest size).
    engine::AnimationCurve FadeInCurve;
    /// Blend weight towards zero scale over normalised time 0..1 while shrinking (clamped to 0..1).
    engine::AnimationCurve FadeOutCurve;
    float Duration = 1.0f;
    float RandomVariation = 0.5f;
    /// Strength of the grow-in, multiplied by FadeIn's argument; the product is clamped to 0..1.
    float Factor = 1.0f;
    /// Grow in (FadeIn(1.0)) each time the component is enabled.
    bool PlayOnEnabled = false;

    /// Replaces any running animation with a grow-in. An inactive object is activated first.
    void FadeIn(float scale);
    /// Replaces any running animation with a shrink-away that ends by deactivating the object.
    void FadeOut();
    /// Ends the running animation where it stands.
    void Stop();

    bool isAnimating() const { return _spawnAnimationCoroutine.value != 0; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine FadeInRoutine(float scale);
    engine::Routine FadeOutRoutine();
    void ApplyScale(float amount, float weight);

    engine::RoutineId _spawnAnimationCoroutine;
    engine::Vector3 _initialScale = engine::Vector3::one();
    bool activating_ = false;  // FadeIn is switching the object on itself
};

}  // namespace game::Common::Controllers
