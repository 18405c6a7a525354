#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

namespace engine {
class VirtualCamera;
}

namespace game {

/// On the main camera: points the virtual camera at the character whenever a level is loaded.
class FollowGO final : public engine::Behaviour<FollowGO> {
public:
    engine::Ref<engine::GameObject> followGO;
    float damp = 0.3f;
    engine::Vector3 moveOffset;
    bool smooth = false;
    /// The virtual camera whose follow target is set (designer-set).
    engine::Ref<engine::VirtualCamera> skyrigCamera;

    void FindPlayerOnScene();
    void SetMoveOffset(const engine::Vector3& mo) { moveOffset = mo; }
    void Follow() { follow = !follow; }
    void SetNewTarget(engine::GameObject* target) {
        followGO = engine::Ref<engine::GameObject>(target);
    }

private:
    engine::Vector3 velocity;
    bool follow = false;
    engine::Vector3 targetPosition;
};

}  // namespace game
