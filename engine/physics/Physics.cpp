/*
 * Forwards ray casts and gravity to the physics world of whichever scene is active at the time of
 * the call. Nothing is cached, so the same call can reach another world after a scene change.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return Scene::active().physics().Raycast(origin, direction, hit, maxDistance, layerMask,
                                             triggers);
}

Vector3 Physics::gravity() {
    return Scene::active().physics().gravity();
}

void Physics::SetGravity(const Vector3& g) {
    Scene::active().physics().SetGravity(g);
}

}  // namespace engine
