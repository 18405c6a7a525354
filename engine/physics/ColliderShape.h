#pragma once

// A collider's shape in world units, and the Bullet shape made from it.
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <LinearMath/btTransform.h>

#include <memory>

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class BoxCollider;

// A collider's dimensions in world units.
struct Dims {
    enum Kind { Box, Sphere, Capsule } kind = Box;
    double half[3] = {0, 0, 0};  // box
    double radius = 0;           // sphere, capsule
    double halfSegment = 0;      // capsule: half its straight part
    int axis = 1;                // capsule
};

// The kind of a collider, found once when it enters the world.
Dims::Kind kindOf(const Collider& c);
// `box` is the collider as a box, found once when it enters the world (null if it is none).
Dims dimsOf(const Collider& c, Dims::Kind kind, const BoxCollider* box, const Vector3& scale);
std::unique_ptr<btCollisionShape> makeShape(const Dims& d);
double volumeOf(const Dims& d);
// The shape's placement relative to its object's position and rotation: the scaled centre.
btTransform offsetOf(const Collider& c, const Vector3& scale);

}  // namespace engine
