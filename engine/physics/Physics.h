#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

enum class QueryTriggerInteraction { Ignore, Collide };

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
};

/// What a collision callback receives: the other side of the contact.
struct Collision {
    Collider* collider = nullptr;      ///< the other collider
    GameObject* gameObject = nullptr;  ///< the other collider's object
    Rigidbody* rigidbody = nullptr;    ///< the other body, if any
    Vector3 point;                     ///< first contact point (world)
    /// The other body's velocity relative to this one's, as they met (before the contact
    /// pushed them apart).
    Vector3 relativeVelocity;
};

/// Queries of the active scene's physics world.
struct Physics {
    /// Casts a ray from `origin` along `direction` (any length, normalised here) up to
    /// `maxDistance` against the layers in `layerMask`. Boxes are hit at their exact faces.
    /// A zero direction or a non-positive distance hits nothing.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance, int layerMask,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static Vector3 gravity();
    static void SetGravity(const Vector3& g);
};

}  // namespace engine
