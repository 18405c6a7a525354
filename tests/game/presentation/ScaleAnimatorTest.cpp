/*
 * Checks how ScaleAnimator grows an object in from its curve and shrinks it away again, and what
 * state it leaves behind. Fixture gives the tests a scene with one object at a known rest scale
 * and a one-second animation, so 60 frames run it from p = 0 to its end. FadeIn and FadeOut write
 * the scale for p = 0 during the call itself, which is why many checks come before the first step.
 * The scheduler's routine count shows that animations replace each other and do not pile up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Random.h"
#include "game/presentation/ScaleAnimator.h"
#include "support/Frames.h"

using engine::AnimationCurve;
using engine::GameObject;
using engine::Scene;
using engine::Vector3;
using game::Common::Controllers::ScaleAnimator;
using testing_support::StepFrames;

namespace {

// Three different components, so that a mix-up of axes or a uniform scale would show.
const Vector3 kRest{2.0f, 4.0f, 1.0f};

void ExpectScale(const GameObject& go, const Vector3& expected, const std::string& what) {
    const Vector3 s = go.transform().localScale();
    EXPECT_NEAR(s.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(s.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(s.z, expected.z, 1e-5f) << what;
}

// An object at rest scale kRest with an animator of a fixed one-second length.
struct Fixture {
    Scene scene;
    GameObject* go;
    ScaleAnimator* animator;
    Fixture() {
        go = scene.CreateGameObject("grower");
        // The rest scale has to be in place before the component is added. Later changes do not
        // count as rest: the zero-duration test sets 9 on each axis afterwards and still ends at
        // kRest.
        go->transform().SetLocalScale(kRest);
        animator = go->AddComponent<ScaleAnimator>();
        animator->Duration = 1.0f;
        animator->RandomVariation = 0.0f;
        // With these straight lines the curve reads exactly p, so frame 30 gives 0.5.
        animator->FadeInCurve = AnimationCurve::Linear(0, 0, 1, 1);
        animator->FadeOutCurve = AnimationCurve::Linear(0, 0, 1, 1);
    }
};

}  // namespace

TEST(ScaleAnimator, ZeroDurationEndsInTheFirstStep) {
    {
        Fixture f;
        f.animator->Duration = 0.0f;
        // Moved away from rest first, so that ending at kRest proves the animator wrote the scale.
        f.go->transform().SetLocalScale({9, 9, 9});
        f.animator->FadeIn(1.0f);
        ExpectScale(*f.go, kRest, "grow-in at once");
        EXPECT_FALSE(f.animator->isAnimating());
        EXPECT_TRUE(f.go->activeSelf());
    }
    {
        Fixture f;
        f.animator->Duration = 0.0f;
        f.go->transform().SetLocalScale({9, 9, 9});
        f.animator->FadeOut();
        // A shrink-away ends with the rest scale restored on an object that is switched off, not
        // with a scale of zero.
        ExpectScale(*f.go, kRest, "shrink-away at once");
        EXPECT_FALSE(f.animator->isAnimating());
        EXPECT_FALSE(f.go->activeSelf());
    }
}

TEST(ScaleAnimator, GrowInWeightIsFactorTimesScaleClampedToOne) {
    // Columns: Factor, FadeIn argument, share of the curve's effect at p = 0.5 (curve reads 0.5).
    struct Case {
        float factor, scale, weight;
    };
    // The weight is the product held within [0, 1]: 4 * 0.5 = 2 counts as 1, and 1 * -1 counts as
    // 0, which leaves the object at rest throughout.
    const std::vector<Case> cases = {
        {1.0f, 1.0f, 1.0f}, {1.0f, 2.0f, 1.0f}, {4.0f, 0.5f, 1.0f}, {1.0f, 0.5f, 0.5f},
        {0.5f, 1.0f, 0.5f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, -1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.animator->Factor = c.factor;
        f.animator->FadeIn(c.scale);
        const std::string what =
            "Factor " + std::to_string(c.factor) + ", FadeIn(" + std::to_string(c.scale) + ")";
        // The weight blends between rest and rest times the curve. For weight 0.5 the curve's 0
        // gives half of rest, (1, 2, 0.5), and its 0.5 at frame 30 gives three quarters, (1.5, 3,
        // 0.75).
        ExpectScale(*f.go, kRest + (kRest * 0.0f - kRest) * c.weight, what + " at p = 0");
        StepFrames(f.scene, 30);
        ExpectScale(*f.go, kRest + (kRest * 0.5f - kRest) * c.weight, what + " at p = 0.5");
        StepFrames(f.scene, 30);
        ExpectScale(*f.go, kRest, what + " at the end");
        EXPECT_FALSE(f.animator->isAnimating()) << what;
    }
}

TEST(ScaleAnimator, FadeInTwoFollowsFadeInOneFrameByFrame) {
    std::vector<std::vector<Vector3>> traces;
    for (float scale : {1.0f, 2.0f}) {
        Fixture f;
        f.animator->FadeInCurve = AnimationCurve{{0, 0.2f, 0, 3}, {0.7f, 1.3f}, {1, 1}};
        f.animator->FadeIn(scale);
        std::vector<Vector3> trace{f.go->transform().localScale()};
        // One frame more than the 60 of the animation, so the traces also cover the end and the
        // frame after it.
        for (int i = 0; i < 61; ++i) {
            StepFrames(f.scene, 1);
            trace.push_back(f.go->transform().localScale());
        }
        traces.push_back(trace);
    }
    EXPECT_EQ(traces[0], traces[1]);
}

TEST(ScaleAnimator, GrowInCurveIsNotClampedSoItCanOvershoot) {
    Fixture f;
    f.animator->FadeInCurve = AnimationCurve{{0, 0}, {0.5f, 1.2f}, {1, 1}};
    f.animator->FadeIn(1.0f);
    StepFrames(f.scene, 30);
    ExpectScale(*f.go, kRest * 1.2f, "overshoot at p = 0.5");
}

TEST(ScaleAnimator, ShrinkAwayWeightIsClampedAndEndsDeactivated) {
    // The curve runs from -1 to 2, so it leaves [0, 1] on both sides.
    Fixture f;
    f.animator->Factor = 0.0f;  // plays no part in the shrink-away
    // The curve reads -1 + 3p and the scale is rest * (1 - weight), with the reading clamped to
    // [0, 1]. At p = 0.75 the reading 1.25 counts as 1, so the scale is zero and not negative.
    f.animator->FadeOutCurve = AnimationCurve::Linear(0, -1, 1, 2);
    f.animator->FadeOut();
    ExpectScale(*f.go, kRest, "p = 0, curve -1");
    StepFrames(f.scene, 15);
    ExpectScale(*f.go, kRest, "p = 0.25, curve -0.25");
    StepFrames(f.scene, 15);
    ExpectScale(*f.go, kRest * 0.5f, "p = 0.5, curve 0.5");
    StepFrames(f.scene, 15);
    ExpectScale(*f.go, Vector3::zero(), "p = 0.75, curve 1.25");
    EXPECT_TRUE(f.go->activeSelf());
    StepFrames(f.scene, 15);
    ExpectScale(*f.go, kRest, "at the end");
    EXPECT_FALSE(f.go->activeSelf());
    EXPECT_FALSE(f.animator->isAnimating());
}

TEST(ScaleAnimator, StopHalfwayLeavesTheIntermediateScale) {
    Fixture f;
    f.animator->FadeIn(1.0f);
    StepFrames(f.scene, 30);
    f.animator->Stop();
    EXPECT_FALSE(f.animator->isAnimating());
    // Well past the moment the animation would have ended, so a routine that was still alive would
    // have moved the scale to rest.
    StepFrames(f.scene, 90);
    ExpectScale(*f.go, kRest * 0.5f, "stopped at p = 0.5");
    EXPECT_EQ(f.scene.scheduler().routineCount(), 0u);
}

TEST(ScaleAnimator, ANewAnimationStartsFromTheRestScaleNotTheCurrentOne) {
    Fixture f;
    f.animator->FadeIn(1.0f);
    StepFrames(f.scene, 30);
    ExpectScale(*f.go, kRest * 0.5f, "halfway in");
    f.animator->FadeOut();  // weight 0 at p = 0: the rest scale, not half of it
    ExpectScale(*f.go, kRest, "shrink-away at p = 0");
    // Starting the shrink-away ended the grow-in; two routines would write the same scale in turn.
    EXPECT_EQ(f.scene.scheduler().routineCount(), 1u);
}

TEST(ScaleAnimator, RandomVariationLengthensTheAnimation) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        engine::Random::InitState(seed);
        // The length is Duration plus a draw from 0 to 1 times RandomVariation: a draw of 0.4
        // would give 1.2 s.
        const float expected = 1.0f + engine::Random::Range(0.0f, 1.0f) * 0.5f;
        Fixture f;
        f.animator->RandomVariation = 0.5f;
        // Seeded again right before FadeIn, so that its draw repeats the number used for the
        // expected length.
        engine::Random::InitState(seed);
        f.animator->FadeIn(1.0f);
        while (f.animator->isAnimating()) StepFrames(f.scene, 1);
        const double t = f.scene.time().time;
        EXPECT_GE(t, expected - 1e-6) << "seed " << seed;
        // The animation can only end on a frame, so it may overrun its length by less than one
        // frame.
        EXPECT_LT(t, expected + 1.0 / 60.0) << "seed " << seed;
    }
}

TEST(ScaleAnimator, FadeInSwitchesAnInactiveObjectOnWithOneGrowIn) {
    Fixture f;
    f.animator->PlayOnEnabled = true;
    f.go->SetActive(false);
    f.animator->FadeIn(0.5f);
    EXPECT_TRUE(f.go->activeInHierarchy());
    EXPECT_TRUE(f.animator->isAnimating());
    // Activation alone would start a grow-in because of PlayOnEnabled, so FadeIn on an inactive
    // object must not leave a second one beside its own.
    EXPECT_EQ(f.scene.scheduler().routineCount(), 1u);
    // The caller's weight, not the 1.0 of PlayOnEnabled.
    ExpectScale(*f.go, kRest * 0.5f, "p = 0 at weight 0.5");
}

TEST(ScaleAnimator, PlayOnEnabledGrowsInAgainAfterAShrinkAway) {
    Fixture f;
    f.animator->PlayOnEnabled = true;
    f.animator->FadeOut();
    StepFrames(f.scene, 61);
    ASSERT_FALSE(f.go->activeSelf());
    // The object was left at its rest scale, yet the grow-in sets it to zero during activation,
    // before any frame is stepped.
    f.go->SetActive(true);
    EXPECT_TRUE(f.animator->isAnimating());
    ExpectScale(*f.go, Vector3::zero(), "grow-in at p = 0");
    StepFrames(f.scene, 60);
    ExpectScale(*f.go, kRest, "grown");
}

TEST(ScaleAnimator, InstantiatedCopyTakesItsOwnRestScale) {
    Scene scene;
    GameObject* tmpl = scene.CreateTemplate("tmpl");
    tmpl->transform().SetLocalScale({3, 3, 3});
    auto* a = tmpl->AddComponent<ScaleAnimator>();
    a->Duration = 0.5f;
    a->RandomVariation = 0.0f;
    a->PlayOnEnabled = true;
    a->FadeInCurve = AnimationCurve::Linear(0, 0, 1, 1);
    // The copy starts its grow-in while being instantiated, as PlayOnEnabled is carried over from
    // the template along with Duration.
    GameObject* copy = scene.Instantiate(*tmpl, Vector3::zero(), engine::Quaternion::identity());
    auto* ca = copy->GetComponent<ScaleAnimator>();
    ASSERT_NE(ca, nullptr);
    EXPECT_TRUE(ca->isAnimating());
    EXPECT_EQ(ca->Duration, 0.5f);
    // 30 frames are the 0.5 s of the copied Duration.
    StepFrames(scene, 30);
    ExpectScale(*copy, {3, 3, 3}, "copy at rest");
}
