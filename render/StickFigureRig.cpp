/*
 * Turns a stick figure pose into joint positions, and those into instanced primitives in a draw
 * list. Solve stands the legs on the ground, builds spine, head and arms up from the hips, then
 * moves the joints as one rigid body. Append calls Solve, stretches capsules between the joints
 * and works out the head's turn again from the pose, since joints carry no orientation. Turn
 * orders and proportions shared by the two must therefore change together.
 */
#include "render/StickFigureRig.h"

#include <algorithm>
#include <cmath>

namespace render {

using engine::Quaternion;
using engine::Vector3;

namespace {

// Poses are in radians; Quaternion::AngleAxis is given degrees.
constexpr float kRadToDeg = 57.2957795f;

Quaternion aboutX(float rad) {
    return Quaternion::AngleAxis(rad * kRadToDeg, {1, 0, 0});
}
Quaternion aboutY(float rad) {
    return Quaternion::AngleAxis(rad * kRadToDeg, {0, 1, 0});
}
// A positive turn tips +y towards -x, the figure's left, so callers negate roll angles, which
// count right as positive.
Quaternion aboutZ(float rad) {
    return Quaternion::AngleAxis(rad * kRadToDeg, {0, 0, 1});
}

/// Turns `v` towards `toward` by `rad` (about the axis square to both).
Vector3 bendTowards(const Vector3& v, const Vector3& toward, float rad) {
    Vector3 axis = Vector3::Cross(v, toward);
    // With `v` along `toward` or straight against it the cross product vanishes and leaves no axis
    // to normalize; the x axis stands in.
    if (axis.sqrMagnitude() < 1e-8f) axis = {1, 0, 0};
    return Quaternion::AngleAxis(rad * kRadToDeg, axis.normalized()) * v;
}

/// A limb hanging down, raised sideways by `raise` to side `sign` (+1 right), swung forward.
Vector3 limbDirection(float raise, float forward, float sign) {
    const Vector3 v{sign * std::sin(raise), -std::cos(raise), 0.0f};
    // The swing leaves the sideways part alone: a hanging limb swung by pi/2 goes from (0, -1, 0)
    // to (0, 0, 1), but one raised level lies on the axis and does not move.
    return aboutX(-forward) * v;
}

// The turn that carries +y onto `d`. Close to straight up or down the cross product is too short
// to give an axis, so both cases return early, down as a half turn about x.
Quaternion fromUp(const Vector3& d) {
    const Vector3 up{0, 1, 0};
    const Vector3 n = d.normalized();
    const float c = Vector3::Dot(up, n);
    if (c > 0.99999f) return {};
    if (c < -0.99999f) return aboutX(3.14159265f);
    const Vector3 axis = Vector3::Cross(up, n).normalized();
    return Quaternion::AngleAxis(std::acos(std::clamp(c, -1.0f, 1.0f)) * kRadToDeg, axis);
}

constexpr float kSide[2] = {-1.0f, 1.0f};  // left, right

// `halfLength` counts in the part's own scaled units and is 0 for shapes other than capsules.
InstanceData instance(const Mat4& m, const engine::Color& c, float halfLength, float gloss) {
    InstanceData d{};
    std::copy(m.m, m.m + 16, d.model);
    d.color[0] = c.r;
    d.color[1] = c.g;
    d.color[2] = c.b;
    d.color[3] = 1.0f;
    d.params[0] = halfLength;
    d.params[1] = gloss;
    return d;
}

}  // namespace

StickFigureRig::Joints StickFigureRig::Solve(const StickFigurePose& p) {
    Joints j;
    // Legs from a hip at the origin first, to find how high the hips stand.
    Vector3 knee[2], foot[2];
    for (int s = 0; s < 2; ++s) {
        const Vector3 thigh = limbDirection(p.legOut[s], p.legForward[s], kSide[s]);
        const Vector3 shin = bendTowards(thigh, {0, 0, -1}, p.kneeBend[s]);
        knee[s] = thigh * kThigh;
        foot[s] = knee[s] + shin * kShin;
    }
    // The lower foot's centre ends one limb radius above the ground, so its round end touches.
    // Straight legs give 0.8 + 0.085 = 0.885; bent knees bring the hips down.
    const float hipHeight = -std::min(foot[0].y, foot[1].y) + kLimbRadius;
    const Vector3 hips{0, hipHeight, 0};

    const Quaternion spine = aboutY(p.spineYaw) * aboutX(p.spinePitch) * aboutZ(-p.spineRoll);
    const Quaternion head = spine * aboutX(p.headPitch) * aboutZ(-p.headRoll);
    Joints local;
    local.hips = hips;
    local.chest = hips + spine * Vector3{0, kTorso + p.chestLift, 0};
    local.neck = local.chest + head * Vector3{0, kNeck, 0};
    local.head = local.neck + head * Vector3{0, kHeadRadius * 0.9f, 0};
    const Vector3 shoulder = hips + spine * Vector3{0, (kTorso + p.chestLift) * 0.9f, 0};
    // The upward share gives an arm pointing straight ahead an axis to bend about, so its forearm
    // folds up.
    const Vector3 elbowToward = spine * Vector3{0, 0.4f, 1.0f};
    for (int s = 0; s < 2; ++s) {
        const Vector3 upper = spine * limbDirection(p.armRaise[s], p.armForward[s], kSide[s]);
        const Vector3 fore = bendTowards(upper, elbowToward.normalized(), p.elbowBend[s]);
        local.elbow[s] = shoulder + upper * kUpperArm;
        local.hand[s] = local.elbow[s] + fore * kForearm;
        local.knee[s] = hips + knee[s];
        local.foot[s] = hips + foot[s];
    }

    // The whole body tips about the feet, then turns; a figure lying down rests on its back.
    const Quaternion tip = aboutX(p.rootPitch) * aboutZ(-p.rootRoll);
    const Quaternion yaw = aboutY(p.rootYaw);
    // Tipping flat brings the body's axis down to ground level; this raises it by up to the body
    // radius. The cap matters when pitch and roll add up: pi/4 each gives 1.41, held to 1.
    const float restLift = kBodyRadius * std::min(1.0f, std::fabs(std::sin(p.rootPitch)) +
                                                            std::fabs(std::sin(p.rootRoll)));
    auto place = [&](const Vector3& v) {
        // Tipping comes before the shift, so the pivot stays between the feet; yaw comes after, so
        // the shift follows the heading.
        const Vector3 t = tip * v + Vector3{0, 0, p.rootForward};
        return yaw * t + Vector3{0, p.rootLift + restLift, 0};
    };
    j.hips = place(local.hips);
    j.chest = place(local.chest);
    j.neck = place(local.neck);
    j.head = place(local.head);
    for (int s = 0; s < 2; ++s) {
        j.elbow[s] = place(local.elbow[s]);
        j.hand[s] = place(local.hand[s]);
        j.knee[s] = place(local.knee[s]);
        j.foot[s] = place(local.foot[s]);
    }
    return j;
}

void StickFigureRig::Append(const StickFigurePose& p, const Mat4& figureToWorld,
                            const engine::Color& body, bool castShadows, DrawList& out) {
    auto& target = castShadows ? out.casters : out.receivers;
    auto push = [&](Batch b, const InstanceData& d) {
        target[static_cast<size_t>(b)].push_back(d);
        if (castShadows) {
            // Elements 12 to 14 hold the part's world position. The box about it is a fixed 0.6
            // each way and does not follow the scale in `figureToWorld`.
            const Vector3 c{d.model[12], d.model[13], d.model[14]};
            const Vector3 r{0.6f, 0.6f, 0.6f};
            const Vector3 lo = c - r, hi = c + r;
            for (int a = 0; a < 3; ++a) {
                out.castersMin[a] = std::min(out.castersMin[a], lo[a]);
                out.castersMax[a] = std::max(out.castersMax[a], hi[a]);
            }
        }
    };
    auto capsule = [&](const Vector3& a, const Vector3& b, float radius, const engine::Color& c) {
        const Vector3 d = b - a;
        const float len = d.magnitude();
        const float diameter = 2.0f * radius;
        const Mat4 m =
            figureToWorld * Mat4::TRS((a + b) * 0.5f, fromUp(d), {diameter, diameter, diameter});
        // The scale is uniform to keep the ends round, so length travels separately, in diameters:
        // an upper arm of 0.3 at diameter 0.17 passes 0.88.
        push(Batch::Capsule, instance(m, c, 0.5f * len / diameter, 0.35f));
    };

    const Joints j = Solve(p);
    capsule(j.hips, j.neck, kBodyRadius, body);
    for (int s = 0; s < 2; ++s) {
        // The same 0.9 as in Solve; if they differ, the upper arm no longer starts where its elbow
        // was measured from.
        const Vector3 shoulder = j.hips + (j.chest - j.hips) * 0.9f;
        capsule(shoulder, j.elbow[s], kLimbRadius, body);
        capsule(j.elbow[s], j.hand[s], kLimbRadius, body);
        capsule(j.hips, j.knee[s], kLimbRadius, body);
        capsule(j.knee[s], j.foot[s], kLimbRadius, body);
    }

    // Head with a cap; the brim points where the face looks.
    const Vector3 headUp = (j.head - j.neck).normalized();
    const Quaternion yaw = aboutY(p.rootYaw);
    // Spine and head angles are summed per axis, which equals Solve's chained turn whenever
    // spineRoll or headPitch is zero.
    const Quaternion headTurn = yaw * aboutX(p.rootPitch) * aboutZ(-p.rootRoll) *
                                aboutY(p.spineYaw) * aboutX(p.spinePitch + p.headPitch) *
                                aboutZ(-p.spineRoll - p.headRoll);
    const float hd = 2.0f * kHeadRadius;
    push(Batch::Sphere,
         instance(figureToWorld * Mat4::TRS(j.head, headTurn, {hd, hd, hd}), body, 0.0f, 0.4f));
    const engine::Color cap = engine::Color::Hex(0xff4f6d);
    // Raised half a radius and 0.62 as tall as the head, the cap tops out at 1.12 head radii, just
    // clear of the skull.
    push(Batch::Sphere,
         instance(figureToWorld * Mat4::TRS(j.head + headUp * (kHeadRadius * 0.5f), headTurn,
                                            {hd * 0.92f, hd * 0.62f, hd * 0.92f}),
                  cap, 0.0f, 0.5f));
    const Vector3 headForward = headTurn * Vector3{0, 0, 1};
    push(Batch::Cylinder,
         instance(
             figureToWorld * Mat4::TRS(j.head + headUp * (kHeadRadius * 0.45f) +
                                           headForward * (kHeadRadius * 0.85f),
                                       headTurn, {kHeadRadius * 1.3f, 0.035f, kHeadRadius * 1.2f}),
             cap, 0.0f, 0.5f));

    // The board, along +z under the feet; it grows in and out with the blend.
    if (p.board > 0.001f) {
        const float b = std::clamp(p.board, 0.0f, 1.0f);
        // Smoothstep, so growth starts and ends gently: 0.25 gives 0.16, 0.5 gives 0.5.
        const float k = b * b * (3.0f - 2.0f * b);
        // Only rootForward moves the board; it stays flat on the ground while the body turns, tips
        // or hops.
        const Mat4 boardFrame =
            figureToWorld * Mat4::Translation({0, 0, p.rootForward}) * Mat4::Scaling({k, k, k});
        // The deck's top is at 0.115 and the stripe's at 0.1235, so the two faces never coincide
        // and flicker.
        push(Batch::Box, instance(boardFrame * Mat4::TRS({0, 0.09f, 0}, {}, {0.4f, 0.05f, 1.15f}),
                                  engine::Color::Hex(0xff9f1c), 0.0f, 0.45f));
        // Grip tape stripe, a shade darker, so the deck reads as a board from above.
        push(Batch::Box, instance(boardFrame * Mat4::TRS({0, 0.1f, 0}, {}, {0.3f, 0.047f, 0.95f}),
                                  engine::Color::Hex(0x3a3a48), 0.0f, 0.1f));
        // Lays the wheels' axis along x so they face along the board; centred at 0.05 with
        // diameter 0.1, they touch the ground.
        const Quaternion axle = aboutZ(1.5707963f);
        for (float x : {-0.14f, 0.14f})
            for (float z : {-0.38f, 0.38f})
                push(Batch::Cylinder,
                     instance(boardFrame * Mat4::TRS({x, 0.05f, z}, axle, {0.1f, 0.07f, 0.1f}),
                              engine::Color::Hex(0xfff3d6), 0.0f, 0.3f));
    }
}

}  // namespace render
