#pragma once

#include <vector>

namespace engine {
class Transform;
}

namespace game {

class TransformExtensions {
public:
    TransformExtensions() = delete;

    /// Destroys the object of every direct child (inactive ones too) at once. Returns transform.
    static engine::Transform& QZ_DestroyImmediateAllChildren(engine::Transform& transform);
    /// The direct children of parent, in child order, found by walking its whole hierarchy
    /// depth-first (inactive objects only when includeInactive; an inactive parent then has none).
    static std::vector<engine::Transform*> QZ_GetFirstLevelChildren(engine::Transform& parent,
                                                                    bool includeInactive);
};

}  // namespace game
