#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace game {

/// Set-up tool, run on demand: strips every collider from a hierarchy.
class ComponentDestroyerScript final : public engine::Behaviour<ComponentDestroyerScript> {
public:
    ComponentDestroyerScript() = default;
    ComponentDestroyerScript(const ComponentDestroyerScript& o)
        : Behaviour(o), myObject(o.myObject) {}

    /// Root of the hierarchy to strip.
    engine::Ref<engine::GameObject> myObject;

    /// Removes at once (not at the end of the frame) every collider on myObject and its active
    /// descendants.
    void DestroyColliders();

    void RemapReferences(const engine::ObjectRemap& remap) override { myObject = remap(myObject); }

private:
    // The colliders found by the last run; they read empty once removed.
    std::vector<engine::Ref<engine::Collider>> childColliders;
};

}  // namespace game
