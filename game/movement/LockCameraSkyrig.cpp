/*
 * Overwrites x and z of the camera's raw position at the Body stage and leaves y as it was
 * computed.
 */
#include "game/movement/LockCameraSkyrig.h"

namespace game {

void LockCameraSkyrig::PostPipelineStageCallback(engine::VirtualCamera&, engine::CameraStage stage,
                                                 engine::CameraState& state, float) {
    if (stage != engine::CameraStage::Body) return;
    state.rawPosition.x = m_XPosition;
    state.rawPosition.z = m_ZPosition;
}

}  // namespace game
