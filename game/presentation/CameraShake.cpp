#include "game/presentation/CameraShake.h"

#include <algorithm>
#include <cmath>

namespace game {

void CameraShake::Kick(float s) {
    if (left_ > 0.0f && s < strength()) return;
    strength_ = s;
    left_ = duration;
}

void CameraShake::PostPipelineStageCallback(engine::VirtualCamera&, engine::CameraStage stage,
                                            engine::CameraState& state, float deltaTime) {
    if (stage != engine::CameraStage::Noise || left_ <= 0.0f) return;
    left_ = std::max(0.0f, left_ - deltaTime);
    phase_ += deltaTime;
    // Two sines a little out of step, dying away: no random numbers, so a run stays the same.
    const float fade = left_ / duration;
    const float a = amplitude * strength_ * fade * fade;
    state.rawPosition.x += a * std::sin(phase_ * 47.0f);
    state.rawPosition.z += a * std::sin(phase_ * 37.0f + 1.3f);
}

}  // namespace game
