#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;
class VirtualCamera;

/// The camera state a rig computes each frame.
struct CameraState {
    Vector3 rawPosition;
    Quaternion rawOrientation;
};

/// Stages of the rig's computation, in order.
enum class CameraStage { Body = 0, Aim = 1, Noise = 2, Finalize = 3 };

/// A hook on the rig's object, called after each stage of the computation.
class CameraExtension : public Component {
public:
    static constexpr ComponentType kType{&Component::kType};
    using TypeOwner = CameraExtension;

    virtual void PostPipelineStageCallback(VirtualCamera& vcam, CameraStage stage,
                                           CameraState& state, float deltaTime) = 0;
};

/// A virtual camera rig: keeps `followOffset` from its follow target, reaching it with the given
/// damping (seconds per axis, 0 = at once), aims with a fixed `rotation` or at a fixed point, lets
/// its extensions adjust every stage, and places the main camera there in LateUpdate.
class VirtualCamera final : public Behaviour<VirtualCamera> {
public:
    Vector3 followOffset{0, 45, 0};
    Vector3 damping{1, 1, 1};
    /// World orientation of the camera (straight down by default).
    Quaternion rotation = Quaternion::Euler(90, 0, 0);
    /// With `aimAtPoint`, the aim turns the camera towards `aimPoint` from wherever the body
    /// stage put it, the top of the picture towards +z, instead of keeping `rotation`.
    bool aimAtPoint = false;
    Vector3 aimPoint;
    /// An area (width along x, depth along z, in world units) to keep in view from the follow
    /// offset's height: the rig sets the main camera's field of view to frame it. Zero leaves the
    /// camera's lens alone.
    Vector2 framedSize;

    GameObject* Follow() const { return follow_.get(); }
    void SetFollow(GameObject* target);
    const CameraState& state() const { return state_; }

    void LateUpdate() override;

private:
    Ref<GameObject> follow_;
    CameraState state_;
    bool placed_ = false;
    std::vector<CameraExtension*> extensions_;  // kept from frame to frame: no allocation
};

}  // namespace engine
