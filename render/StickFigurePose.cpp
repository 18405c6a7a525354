/*
 * Computes a stick figure's pose directly from a state name and a time, with no stored animation
 * data. PoseForState picks one of five pose functions: idle, skateboarding and the victory dance
 * run on in seconds, while stumbling and death take progress from 0 to 1. Those two start from the
 * idle pose at time zero and change it. Lerp mixes two finished poses, and nothing here keeps
 * state between calls, so the same input gives the same pose.
 */
#include "render/StickFigurePose.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace render {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTau = 2.0f * kPi;

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
float clamp01(float x) {
    return std::clamp(x, 0.0f, 1.0f);
}
// Eases with zero slope at both ends. Input is clamped first, so callers may pass values outside
// [0, 1], as death does before the impact.
float smooth(float x) {
    x = clamp01(x);
    return x * x * (3.0f - 2.0f * x);
}
// 0 -> 1 -> 0 over [0, 1], quick rise, slow fall.
float pulse(float x) {
    x = clamp01(x);
    // Squaring the remainder moves the peak forward, to x of about 0.29; by x = 0.5 the value has
    // already dropped to 0.71.
    const float u = 1.0f - (1.0f - x) * (1.0f - x);
    return std::sin(kPi * u);
}

StickFigurePose idle(float t) {
    StickFigurePose p;
    // The periods 3.2, 5.3 and 4.1 seconds share no short common multiple, so the combined motion
    // does not visibly loop.
    const float breath = std::sin(kTau * t / 3.2f);
    const float sway = std::sin(kTau * t / 5.3f);
    p.chestLift = 0.015f * breath;
    p.spinePitch = 0.03f + 0.02f * breath;
    p.spineRoll = 0.03f * sway;
    p.rootRoll = 0.015f * sway;
    p.headPitch = -0.05f + 0.04f * std::sin(kTau * t / 3.2f + 0.8f);
    p.headRoll = 0.04f * std::sin(kTau * t / 4.1f);
    for (int s = 0; s < 2; ++s) {
        // Arms a little away from the body, so they show from above.
        p.armRaise[s] = 0.55f + 0.05f * breath;
        p.armForward[s] = 0.12f;
        p.elbowBend[s] = 0.3f + 0.04f * breath;
        p.legOut[s] = 0.12f;
        p.kneeBend[s] = 0.05f;
    }
    return p;
}

StickFigurePose skateboarding(float t) {
    StickFigurePose p;
    const float bob = std::sin(kTau * t * 1.4f);
    const float wave = std::sin(kTau * t * 0.9f);
    // Sideways on the board, front foot to the figure's left (the board's nose).
    p.rootYaw = kPi * 0.5f;
    p.rootLift = 0.15f;
    p.spinePitch = 0.32f + 0.03f * bob;
    p.spineRoll = -0.12f;
    p.spineYaw = -0.25f;
    p.headPitch = -0.25f;
    p.headRoll = 0.1f;
    p.headPitch += 0.02f * bob;
    for (int s = 0; s < 2; ++s) {
        // The sign sends the arms opposite ways: as the wave lifts one, it lowers the other, like
        // someone keeping balance.
        const float side = s == kLeft ? 1.0f : -1.0f;
        p.armRaise[s] = 1.25f + 0.12f * side * wave;
        p.armForward[s] = 0.15f - 0.1f * side;
        p.elbowBend[s] = 0.45f + 0.1f * side * wave;
        p.legOut[s] = 0.38f;
        p.legForward[s] = 0.65f + 0.04f * bob;
        p.kneeBend[s] = 1.2f + 0.08f * bob;
    }
    p.board = 1.0f;
    return p;
}

StickFigurePose stumbling(float n) {
    // A lurch forward on the arrival, arms flailing, then back upright.
    StickFigurePose p = idle(0.0f);
    const float s = pulse(n);
    // Two full swings that fade out. Both this and the pulse are zero at n = 0 and, within
    // rounding, at n = 1, so the clip begins and ends on the idle pose.
    const float flail = std::sin(kTau * 2.0f * n) * (1.0f - smooth(n));
    p.rootPitch = 0.22f * s;
    p.rootForward = 0.12f * s;
    p.spinePitch += 0.55f * s;
    // The head turns against the spine, undoing part of its forward bend.
    p.headPitch -= 0.3f * s;
    p.headRoll += 0.25f * flail;
    p.spineRoll += 0.12f * flail;
    p.armRaise[kLeft] = lerp(p.armRaise[kLeft], 1.5f, s) + 0.45f * flail;
    p.armRaise[kRight] = lerp(p.armRaise[kRight], 1.3f, s) - 0.5f * flail;
    p.armForward[kLeft] += 1.1f * s * std::cos(kTau * 2.0f * n);
    p.armForward[kRight] -= 1.1f * s * std::cos(kTau * 2.0f * n);
    p.elbowBend[kLeft] += 0.5f * s;
    p.elbowBend[kRight] += 0.5f * s;
    p.legForward[kLeft] += 0.55f * s;
    p.kneeBend[kLeft] += 0.6f * s;
    p.legForward[kRight] -= 0.25f * s;
    p.kneeBend[kRight] += 0.25f * s;
    return p;
}

StickFigurePose death(float n) {
    // Topples backwards, bounces once on the ground and lies spread out.
    StickFigurePose p = idle(0.0f);
    const float fall = 0.62f;  // share of the clip spent falling
    float tilt;
    if (n < fall) {
        const float x = n / fall;
        // Halfway through the fall the tilt is 0.25, or 22.5 degrees.
        tilt = x * x;  // gathers speed like a falling pole
    } else {
        const float x = clamp01((n - fall) / (1.0f - fall));
        // Starts at 1, where the fall ended, so there is no jump. Halfway through this part the
        // tilt is 0.955, about 86 degrees, and it settles at 1 again.
        tilt = 1.0f - 0.09f * std::sin(kPi * x) * (1.0f - x);
    }
    // Reaches 1 exactly at the impact, so the limbs have finished spreading when the body lands.
    const float limp = smooth(n / fall);
    p.rootPitch = -kPi * 0.5f * tilt;
    p.rootRoll = 0.08f * tilt;
    p.spinePitch = lerp(0.03f, 0.25f, pulse(n)) * (1.0f - 0.7f * smooth((n - fall) * 3.0f));
    // The second term stays zero until the impact, so the head angle first climbs to 0.45 and then
    // sinks to about 0.10.
    p.headPitch = lerp(-0.05f, 0.45f, limp) - 0.35f * smooth((n - fall) * 2.5f);
    p.headRoll = 0.3f * limp;
    for (int s = 0; s < 2; ++s) {
        p.armRaise[s] = lerp(0.55f, s == kLeft ? 1.45f : 1.2f, limp);
        p.armForward[s] = lerp(0.08f, 0.9f, pulse(n * 1.3f)) * (1.0f - limp) + 0.15f * limp;
        p.elbowBend[s] = lerp(0.3f, 0.15f, limp);
        p.legOut[s] = lerp(0.12f, s == kLeft ? 0.42f : 0.3f, limp);
        p.kneeBend[s] = 0.35f * pulse(n) + 0.1f * limp;
        p.legForward[s] = 0.25f * pulse(n);
    }
    return p;
}

StickFigurePose victoryDance(float t) {
    StickFigurePose p;
    const float beat = kTau * t * 1.7f;  // about 100 beats a minute
    // The absolute value gives one hop per beat, with the feet down on each whole beat.
    const float hop = std::fabs(std::sin(beat * 0.5f));
    p.rootLift = 0.14f * hop;
    // The steady part turns the figure once in about 4.5 seconds and keeps growing with t; it is
    // not wrapped.
    p.rootYaw = kTau * 0.22f * t + 0.35f * std::sin(beat * 0.5f);
    p.rootRoll = 0.05f * std::sin(beat * 0.5f);
    p.spineRoll = -0.1f * std::sin(beat * 0.5f);
    p.spinePitch = -0.06f;
    p.spineYaw = 0.2f * std::sin(beat * 0.25f);
    p.headPitch = -0.25f + 0.12f * std::sin(beat);
    p.headRoll = 0.15f * std::sin(beat * 0.5f + 1.0f);
    for (int s = 0; s < 2; ++s) {
        // Half a cycle apart, so one arm rises while the other falls.
        const float phase = s == kLeft ? 0.0f : kPi;
        // Arms up in a V, pumping in turn.
        p.armRaise[s] = 2.45f + 0.35f * std::sin(beat + phase);
        p.armForward[s] = 0.15f + 0.15f * std::sin(beat * 0.5f + phase);
        p.elbowBend[s] = 0.2f + 0.25f * (0.5f + 0.5f * std::sin(beat + phase + 0.6f));
        p.legOut[s] = 0.16f + 0.06f * std::sin(beat * 0.5f + phase);
        // Knees bend deepest at landing, 0.6, and are straightest at the top of the hop, 0.15.
        p.kneeBend[s] = 0.15f + 0.45f * (1.0f - hop);
        p.legForward[s] = 0.12f * (1.0f - hop);
    }
    return p;
}

}  // namespace

// Every member must be a float: the assertion checks only the size, so an int would pass and be
// blended as float bits. Angles blend as plain numbers, without taking the shorter way round, and
// t is not clamped.
StickFigurePose StickFigurePose::Lerp(const StickFigurePose& a, const StickFigurePose& b, float t) {
    // The pose is a plain block of floats: blend it as one.
    constexpr size_t n = sizeof(StickFigurePose) / sizeof(float);
    static_assert(sizeof(StickFigurePose) == n * sizeof(float));
    float fa[n], fb[n];
    std::memcpy(fa, &a, sizeof fa);
    std::memcpy(fb, &b, sizeof fb);
    for (size_t i = 0; i < n; ++i) fa[i] = lerp(fa[i], fb[i], t);
    StickFigurePose r;
    std::memcpy(&r, fa, sizeof fa);
    return r;
}

// An unknown state falls back to idle. The length matters only to stumbling and death, which hold
// their last pose once it has passed: 3 seconds into a 2-second clip gives progress 1. A length of
// zero or less counts as one second, avoiding a division by zero.
StickFigurePose PoseForState(const std::string& state, float seconds, float length) {
    const float len = length > 0.0f ? length : 1.0f;
    const float t = std::max(0.0f, seconds);
    if (state == StickFigureStates::kSkateboarding) return skateboarding(t);
    if (state == StickFigureStates::kStumbling) return stumbling(clamp01(t / len));
    if (state == StickFigureStates::kDeath) return death(clamp01(t / len));
    if (state == StickFigureStates::kVictoryDance) return victoryDance(t);
    return idle(t);
}

}  // namespace render
