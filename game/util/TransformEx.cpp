/*
 * Walks the live child list directly, which works because Destroy leaves the children attached
 * until the frame ends.
 */
#include "game/util/TransformEx.h"

#include <vector>

#include "engine/core/Scene.h"

namespace game {

engine::Transform& TransformEx::QZ_DestroyAllChildren(engine::Transform& transform) {
    engine::Scene* scene = transform.gameObject()->scene();
    for (engine::Transform* child : transform.children()) scene->Destroy(child->gameObject());
    return transform;
}

}  // namespace game
