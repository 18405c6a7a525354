#pragma once

namespace engine {
class Transform;
}

namespace game {

class TransformEx {
public:
    TransformEx() = delete;

    /// Destroys the object of every direct child, in child order, at the end of this frame; until
    /// then the children are still there. Returns transform.
    static engine::Transform& QZ_DestroyAllChildren(engine::Transform& transform);
};

}  // namespace game
