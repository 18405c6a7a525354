#pragma once

#include "engine/camera/VirtualCamera.h"

namespace game {

/// Extension of the virtual camera: a short shake after a kick, added once the camera has been
/// placed and aimed, so that the lock on its position holds when the shake has died down.
class CameraShake final : public engine::Behaviour<CameraShake, engine::CameraExtension> {
public:
    /// Greatest offset of a kick of strength 1 (world units), and how long a kick lasts.
    float amplitude = 0.35f;
    float duration = 0.6f;

    /// Starts a shake of `strength` (1 a full one); a stronger kick replaces a weaker one.
    void Kick(float strength);
    float strength() const { return left_ > 0.0f ? strength_ : 0.0f; }

    void PostPipelineStageCallback(engine::VirtualCamera& vcam, engine::CameraStage stage,
                                   engine::CameraState& state, float deltaTime) override;

private:
    float strength_ = 0.0f, left_ = 0.0f, phase_ = 0.0f;
};

}  // namespace game
