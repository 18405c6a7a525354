/*
 * Destroys a transform's direct children at once, working from a list collected beforehand so that
 * removing them cannot disturb the walk.
 */
#include "game/util/TransformExtensions.h"

#include "engine/core/Scene.h"

namespace game {

engine::Transform& TransformExtensions::QZ_DestroyImmediateAllChildren(
    engine::Transform& transform) {
    engine::Scene* scene = transform.gameObject()->scene();
    for (engine::Transform* child : QZ_GetFirstLevelChildren(transform, true))
        scene->DestroyImmediate(child->gameObject());
    return transform;
}

std::vector<engine::Transform*> TransformExtensions::QZ_GetFirstLevelChildren(
    engine::Transform& parent, bool includeInactive) {
    std::vector<engine::Transform*> children;
    // The walk reaches deeper descendants too, so the test on parent() keeps just the direct
    // children.
    parent.gameObject()->visit(includeInactive, [&](const engine::GameObject& go) {
        engine::Transform& t = const_cast<engine::GameObject&>(go).transform();
        if (t.parent() == &parent) children.push_back(&t);
        return true;
    });
    return children;
}

}  // namespace game
