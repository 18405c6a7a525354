#pragma once

#include "engine/core/GameObject.h"

namespace game {

class ChangeWallTrigger;

/// On the water volume: a fountain where the character or a brick falls in, which is then removed.
class SpawnFountain final : public engine::Behaviour<SpawnFountain> {
public:
    /// The fountain effect (designer-set).
    engine::Ref<engine::GameObject> fountainPrefab;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void splash(engine::GameObject& at);
    engine::Ref<ChangeWallTrigger> changeTrigger;
    bool onlyOnce = false;
};

}  // namespace game
