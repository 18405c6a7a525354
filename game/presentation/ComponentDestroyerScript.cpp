/*
 * Gathers the colliders under one root first, then removes them one by one.
 */
#include "game/presentation/ComponentDestroyerScript.h"

#include "engine/core/GameObject.h"
#include "engine/io/Log.h"
#include "engine/physics/Collider.h"

namespace game {

void ComponentDestroyerScript::DestroyColliders() {
    if (!myObject) {
        engine::Log::Error("DestroyColliders: myObject is not set");
        return;
    }
    childColliders.clear();
    for (engine::Collider* c : myObject->GetComponentsInChildren<engine::Collider>())
        childColliders.emplace_back(c);
    // Removal waits for this second pass so the hierarchy is not altered while being searched.
    for (const auto& ref : childColliders)
        if (engine::Collider* c = ref.get()) c->gameObject()->RemoveComponentNow(c);
}

}  // namespace game
