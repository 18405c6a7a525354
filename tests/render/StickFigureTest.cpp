#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "render/StickFigurePose.h"
#include "render/StickFigureRig.h"

namespace {

using engine::Vector3;
using render::PoseForState;
using render::StickFigurePose;
using render::StickFigureRig;
using S = render::StickFigureStates;

const char* const kStates[] = {S::kIdle, S::kSkateboarding, S::kStumbling, S::kDeath,
                               S::kVictoryDance};

float lowest(const StickFigureRig::Joints& j) {
    float y = std::fmin(j.foot[0].y, j.foot[1].y);
    for (const Vector3& p : {j.hips, j.chest, j.neck, j.head, j.hand[0], j.hand[1], j.knee[0],
                             j.knee[1], j.elbow[0], j.elbow[1]})
        y = std::fmin(y, p.y);
    return y;
}

float distance(const StickFigureRig::Joints& a, const StickFigureRig::Joints& b) {
    float d = 0.0f;
    d = std::fmax(d, Vector3::Distance(a.head, b.head));
    d = std::fmax(d, Vector3::Distance(a.hips, b.hips));
    for (int s = 0; s < 2; ++s) {
        d = std::fmax(d, Vector3::Distance(a.hand[s], b.hand[s]));
        d = std::fmax(d, Vector3::Distance(a.foot[s], b.foot[s]));
    }
    return d;
}

TEST(StickFigurePose, EveryStateStandsOnTheGroundAndMovesSmoothly) {
    for (const char* state : kStates) {
        StickFigureRig::Joints previous = StickFigureRig::Solve(PoseForState(state, 0.0f, 1.0f));
        for (int frame = 1; frame <= 180; ++frame) {
            const float t = static_cast<float>(frame) / 60.0f;
            const StickFigureRig::Joints j = StickFigureRig::Solve(PoseForState(state, t, 1.0f));
            // Nothing sinks into the tower top (a limb's radius of slack), nothing floats off.
            EXPECT_GT(lowest(j), -0.02f) << state << " at " << t;
            EXPECT_LT(lowest(j), 0.35f) << state << " at " << t;
            // A 60th of a second never moves a joint more than a hand's width.
            EXPECT_LT(distance(previous, j), 0.2f) << state << " at " << t;
            previous = j;
        }
    }
}

TEST(StickFigurePose, TheStatesLookTheirPart) {
    const auto stand = StickFigureRig::Solve(PoseForState(S::kIdle, 0.0f, 2.0f));
    EXPECT_GT(stand.head.y, 1.3f);  // upright, about 1.6 tall

    // Idle breathes: the chest rises and falls within a few seconds.
    float lo = 1e9f, hi = -1e9f;
    for (float t = 0.0f; t < 4.0f; t += 0.1f) {
        const float y = StickFigureRig::Solve(PoseForState(S::kIdle, t, 2.0f)).chest.y;
        lo = std::fmin(lo, y);
        hi = std::fmax(hi, y);
    }
    EXPECT_GT(hi - lo, 0.01f);

    // Skateboarding rides the board, lower and crouched.
    const StickFigurePose skate = PoseForState(S::kSkateboarding, 0.3f, 0.6f);
    EXPECT_EQ(skate.board, 1.0f);
    EXPECT_EQ(PoseForState(S::kIdle, 0.3f, 2.0f).board, 0.0f);
    const auto riding = StickFigureRig::Solve(skate);
    EXPECT_GT(std::fmin(riding.foot[0].y, riding.foot[1].y), 0.15f);
    EXPECT_LT(riding.head.y, stand.head.y);

    // Death ends lying flat and stays so.
    const auto dead = StickFigureRig::Solve(PoseForState(S::kDeath, 1.2f, 1.2f));
    EXPECT_LT(dead.head.y, 0.45f);
    EXPECT_GT(Vector3::Distance(dead.head, Vector3{0, dead.head.y, 0}), 1.0f);
    EXPECT_LT(distance(dead, StickFigureRig::Solve(PoseForState(S::kDeath, 5.0f, 1.2f))), 1e-4f);

    // Stumbling pitches forward in the middle and is back upright at the end.
    const auto lurch = StickFigureRig::Solve(PoseForState(S::kStumbling, 0.2f, 0.5f));
    EXPECT_GT(lurch.head.z, stand.head.z + 0.2f);
    const auto after = StickFigureRig::Solve(PoseForState(S::kStumbling, 0.5f, 0.5f));
    EXPECT_LT(distance(after, StickFigureRig::Solve(PoseForState(S::kIdle, 0.0f, 2.0f))), 0.05f);

    // The victory dance throws the hands above the head.
    bool cheering = false;
    for (float t = 0.0f; t < 2.0f; t += 0.05f) {
        const auto j = StickFigureRig::Solve(PoseForState(S::kVictoryDance, t, 1.0f));
        cheering |= j.hand[0].y > j.head.y && j.hand[1].y > j.head.y - 0.3f;
    }
    EXPECT_TRUE(cheering);

    // Unknown states stand idle rather than vanish or crash.
    EXPECT_LT(distance(StickFigureRig::Solve(PoseForState("Swimming", 0.7f, 1.0f)),
                       StickFigureRig::Solve(PoseForState(S::kIdle, 0.7f, 1.0f))),
              1e-6f);
}

TEST(StickFigurePose, LerpMixesEveryField) {
    const StickFigurePose a = PoseForState(S::kIdle, 0.4f, 2.0f);
    const StickFigurePose b = PoseForState(S::kVictoryDance, 0.9f, 1.0f);
    const auto ja = StickFigureRig::Solve(a), jb = StickFigureRig::Solve(b);
    EXPECT_LT(distance(StickFigureRig::Solve(StickFigurePose::Lerp(a, b, 0.0f)), ja), 1e-5f);
    EXPECT_LT(distance(StickFigureRig::Solve(StickFigurePose::Lerp(a, b, 1.0f)), jb), 1e-5f);
    const StickFigurePose half = StickFigurePose::Lerp(a, b, 0.5f);
    EXPECT_FLOAT_EQ(half.armRaise[1], 0.5f * (a.armRaise[1] + b.armRaise[1]));
    EXPECT_FLOAT_EQ(half.rootLift, 0.5f * (a.rootLift + b.rootLift));
    EXPECT_FLOAT_EQ(half.board, 0.5f * (a.board + b.board));
}

}  // namespace
