#pragma once

#include <string>

namespace render {

/// Joint angles of the stick figure (radians) and the placement of its body, in the figure's
/// own frame: +y up, +z the way it faces, +x its right; the pivot between the feet on the
/// ground. Every field blends linearly, so two poses mix without popping.
struct StickFigurePose {
    // Whole body, turned about the feet.
    float rootYaw = 0.0f;      ///< turn about y
    float rootPitch = 0.0f;    ///< tip forward (+) or back (-) about the feet
    float rootRoll = 0.0f;     ///< tip to the right (+) or left (-)
    float rootLift = 0.0f;     ///< feet above the ground (hops, the board)
    float rootForward = 0.0f;  ///< shift along +z

    // Spine from the hips to the shoulders, and the head on top.
    float spinePitch = 0.0f;  ///< bend forward (+)
    float spineRoll = 0.0f;   ///< lean right (+)
    float spineYaw = 0.0f;    ///< twist
    float chestLift = 0.0f;   ///< breathing: spine a little longer
    float headPitch = 0.0f;   ///< nod forward (+)
    float headRoll = 0.0f;

    // Limbs, left and right. Raise: away from the body sideways (0 hanging down, pi/2 level,
    // pi straight up); forward: swing to the front (+) or back (-); bend: elbow or knee.
    float armRaise[2] = {0.25f, 0.25f};
    float armForward[2] = {0.0f, 0.0f};
    float elbowBend[2] = {0.2f, 0.2f};
    float legOut[2] = {0.1f, 0.1f};
    float legForward[2] = {0.0f, 0.0f};
    float kneeBend[2] = {0.0f, 0.0f};

    /// How much of the skateboard shows (0 none, 1 all); rides along with the blend.
    float board = 0.0f;

    static StickFigurePose Lerp(const StickFigurePose& a, const StickFigurePose& b, float t);
};

/// Names of the character's animation states, as the game plays them. The renderer may not include
/// the game; tests/render/AnimationNamesTest fails when the two sets of names part.
struct StickFigureStates {
    static constexpr const char* kIdle = "metarig|Idle";
    static constexpr const char* kSkateboarding = "Skateboarding";
    static constexpr const char* kStumbling = "Stickman_Stumbling";
    static constexpr const char* kDeath = "Death";
    static constexpr const char* kVictoryDance = "Stickman_Victory_Dance";
};

/// The pose of a named state `seconds` into it, for a clip `length` seconds long. Loops
/// (idle, skateboarding, dance) run on; one-shot states (stumbling, death) play their clip once
/// and hold the end. An unknown name stands idle.
StickFigurePose PoseForState(const std::string& state, float seconds, float length);

/// Index of the figure's left and right limbs in the pose arrays.
constexpr int kLeft = 0;
constexpr int kRight = 1;

}  // namespace render
