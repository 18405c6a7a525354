#pragma once

#include "engine/camera/VirtualCamera.h"

namespace game {

/// Extension of the virtual camera: holds the camera at a fixed x and z, so that only its height
/// follows the character.
class LockCameraSkyrig final : public engine::Behaviour<LockCameraSkyrig, engine::CameraExtension> {
public:
    float m_ZPosition = 10.0f;
    float m_XPosition = 10.0f;

    void PostPipelineStageCallback(engine::VirtualCamera& vcam, engine::CameraStage stage,
                                   engine::CameraState& state, float deltaTime) override;
};

}  // namespace game
