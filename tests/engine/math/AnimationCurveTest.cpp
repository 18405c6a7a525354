/*
 * Checks how a curve of keyframes turns a time into a value, and how keys get into it. A table
 * runs curves built directly or by the Linear, EaseInOut and Constant helpers through Evaluate,
 * covering the inside of a segment, both ends, exact keys and steps. The other tests cover what
 * could upset that reading: two keys at one time, keys added out of order and a time that is NaN.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/math/AnimationCurve.h"

using engine::AnimationCurve;
using engine::Keyframe;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

struct CurveCase {
    std::string name;
    AnimationCurve curve;
    float t;
    float expected;
};

}  // namespace

// Columns: what is checked, the curve, the time, the value it must read.
TEST(AnimationCurve, EvaluatesHermiteSegmentsAndHoldsTheEnds) {
    // A key lists time, value, in tangent and out tangent. A segment uses the out tangent of its
    // left key and the in tangent of its right one, here 3 and -2.
    const AnimationCurve general{{1.0f, 2.0f, 0.0f, 3.0f}, {3.0f, -1.0f, -2.0f, 0.0f}};
    const AnimationCurve overshoot{{0.0f, 0.0f}, {0.6f, 1.2f}, {1.0f, 1.0f}};
    // Unscaled tangents would show in the Linear(0, 0, 2, 4) row: at s = 0.25 the slope 2 must
    // count as 4, giving 0.5625 + 0.625 - 0.1875 = 1, where a plain 2 gives 0.8125.
    const std::vector<CurveCase> cases = {
        {"empty curve reads zero", AnimationCurve{}, 0.5f, 0.0f},
        {"single key everywhere, before", AnimationCurve{{2.0f, 7.0f}}, -5.0f, 7.0f},
        {"single key everywhere, after", AnimationCurve{{2.0f, 7.0f}}, 9.0f, 7.0f},
        {"linear inside", AnimationCurve::Linear(0, 0, 1, 1), 0.25f, 0.25f},
        {"linear before the first key", AnimationCurve::Linear(0, 0, 1, 1), -1.0f, 0.0f},
        {"linear after the last key", AnimationCurve::Linear(0, 0, 1, 1), 2.0f, 1.0f},
        // Only right when the tangents are scaled by the key interval (2 here).
        {"tangents scaled by the interval", AnimationCurve::Linear(0, 0, 2, 4), 0.5f, 1.0f},
        {"ease in-out midpoint", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        {"ease in-out starts slowly", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        {"constant", AnimationCurve::Constant(0, 1, 0.75f), 0.4f, 0.75f},
        // dt 2, s 0.25, m0 6, m1 -4: 0.84375*2 + 0.140625*6 - 0.15625 + 0.046875*4.
        {"general segment by hand", general, 1.5f, 2.5625f},
        {"exactly on an inner key", overshoot, 0.6f, 1.2f},
        {"exactly on the last key", overshoot, 1.0f, 1.0f},
        {"stepped by an infinite out tangent", AnimationCurve{{0, 3, 0, kInf}, {1, 5, 0, 0}}, 0.9f,
         3.0f},
        {"stepped by an infinite in tangent", AnimationCurve{{0, 3, 0, 0}, {1, 5, kInf, 0}}, 0.9f,
         3.0f},
        {"keys given out of order are sorted",
         AnimationCurve{{1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}}, 0.5f, 0.5f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-6f) << c.name;
    }
}

TEST(AnimationCurve, HelpersWithEqualTimesGiveOneKey) {
    for (const AnimationCurve& c :
         {AnimationCurve::Linear(1, 2, 1, 5), AnimationCurve::EaseInOut(1, 2, 1, 5)}) {
        ASSERT_EQ(c.length(), 1);
        // The slope would be (5 - 2) / (1 - 1), a division by zero, so the helper keeps one key
        // with the first value.
        EXPECT_EQ(c.keys()[0], (Keyframe{1.0f, 2.0f}));
        EXPECT_FALSE(std::isnan(c.Evaluate(1.0f)));
    }
}

TEST(AnimationCurve, AddKeyKeepsTimeOrderAndRefusesATakenTime) {
    AnimationCurve c;
    EXPECT_EQ(c.AddKey(1.0f, 10.0f), 0);
    // AddKey returns the index after sorting, so the key at time 1 moves from index 0 to 1 here,
    // and later to 2.
    EXPECT_EQ(c.AddKey(0.0f, 0.0f), 0);
    EXPECT_EQ(c.AddKey(0.5f, 5.0f), 1);
    // A refused key leaves the old one as it was: the value at 0.5 stays 5, not 99.
    EXPECT_EQ(c.AddKey(0.5f, 99.0f), -1);
    ASSERT_EQ(c.length(), 3);
    EXPECT_EQ(c.keys()[0].time, 0.0f);
    EXPECT_EQ(c.keys()[1].value, 5.0f);
    EXPECT_EQ(c.keys()[2].time, 1.0f);
    EXPECT_EQ(c.Evaluate(0.5f), 5.0f);
}

TEST(AnimationCurve, NanTimeReadsTheFirstValue) {
    const AnimationCurve c = AnimationCurve::Linear(0, 4, 1, 8);
    // NaN compares false with every key time, so tests for "before the first" or "after the last"
    // do not catch it by themselves.
    EXPECT_EQ(c.Evaluate(std::numeric_limits<float>::quiet_NaN()), 4.0f);
}
