#pragma once

#include "engine/math/Color.h"
#include "render/DrawList.h"
#include "render/Mat4.h"
#include "render/StickFigurePose.h"

namespace render {

/// Turns a pose into the figure's parts: capsules for the limbs and the body, a sphere for the
/// head with a cap that shows from above which way the figure looks, and a skateboard under
/// the feet when the pose rides one. About 1.7 units tall at scale 1, facing +z.
class StickFigureRig {
public:
    /// Joint positions in the figure's frame, for tests and for placing effects.
    struct Joints {
        engine::Vector3 hips, chest, neck, head;
        engine::Vector3 elbow[2], hand[2], knee[2], foot[2];
    };

    static constexpr float kThigh = 0.4f, kShin = 0.4f;
    static constexpr float kTorso = 0.46f, kNeck = 0.06f, kHeadRadius = 0.24f;
    static constexpr float kUpperArm = 0.3f, kForearm = 0.3f;
    static constexpr float kLimbRadius = 0.085f, kBodyRadius = 0.11f;

    static Joints Solve(const StickFigurePose& pose);
    /// Adds the figure's parts, placed by `figureToWorld`, to the draw list.
    static void Append(const StickFigurePose& pose, const Mat4& figureToWorld,
                       const engine::Color& body, bool castShadows, DrawList& out);
};

}  // namespace render
