/*
 * Turns a collider and its world scale into dimensions in world units, and those into a Bullet
 * shape and a volume. The physics world finds the kind once on registration, then calls dimsOf at
 * each rebuild and hands the result to makeShape and, for a body's solids, to volumeOf, whose
 * volumes share out the body's mass. No state is kept here.
 */
#include "engine/physics/ColliderShape.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletConversions.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {

// Smallest half extent or radius handed to Bullet, so that shapes scaled to nothing stay sound.
constexpr float kMinExtent = 1e-4f;
// Used in full from a smallest half extent of 0.2 up; below that makeShape takes a fifth of the
// extent, so 0.1 gives 0.02.
constexpr btScalar kBoxMargin = btScalar(0.04);

}  // namespace

Dims::Kind kindOf(const Collider& c) {
    if (c.is<SphereCollider>()) return Dims::Sphere;
    if (c.is<CapsuleCollider>()) return Dims::Capsule;
    return Dims::Box;
}

// Absolute values make a mirrored object, with a negative scale, as large as its unmirrored twin.
// A box kind with a null box keeps zero extents, which makeShape raises to kMinExtent.
Dims dimsOf(const Collider& c, Dims::Kind kind, const BoxCollider* box, const Vector3& scale) {
    Dims d;
    d.kind = kind;
    const double s[3] = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    switch (kind) {
        case Dims::Box:
            if (box) {
                const Vector3& size = box->size();
                for (int i = 0; i < 3; ++i) d.half[i] = std::fabs(double(size[i])) * s[i] * 0.5;
            }
            break;
        case Dims::Sphere:
            d.radius = double(static_cast<const SphereCollider&>(c).radius()) *
                       std::max({s[0], s[1], s[2]});
            break;
        // The radius follows the larger scale across the axis and the height the scale along it.
        // With radius 0.5, height 2, direction 1 and scale (1, 2, 1), the radius stays 0.5 and
        // halfSegment is 2 * 2 * 0.5 - 0.5 = 1.5. A height below the diameter leaves a plain
        // sphere.
        case Dims::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(c);
            const int a = capsule.direction();
            d.axis = a;
            d.radius = double(capsule.radius()) * std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
            d.halfSegment = std::max(0.0, double(capsule.height()) * s[a] * 0.5 - d.radius);
            break;
        }
    }
    return d;
}

std::unique_ptr<btCollisionShape> makeShape(const Dims& d) {
    switch (d.kind) {
        case Dims::Box: {
            const btVector3 h(std::max(float(d.half[0]), kMinExtent),
                              std::max(float(d.half[1]), kMinExtent),
                              std::max(float(d.half[2]), kMinExtent));
            auto box = std::make_unique<btBoxShape>(h);
            // The margin lies inside the box; small boxes need a smaller one.
            box->setMargin(std::min(kBoxMargin, btScalar(0.2) * h[h.minAxis()]));
            return box;
        }
        case Dims::Sphere:
            return std::make_unique<btSphereShape>(std::max(float(d.radius), kMinExtent));
        case Dims::Capsule: {
            const btScalar r = std::max(float(d.radius), kMinExtent);
            // Bullet's capsule height runs between the cap centres, caps left out.
            const btScalar h = btScalar(2.0 * d.halfSegment);
            if (d.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (d.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
    }
    return nullptr;
}

// Takes the dimensions before kMinExtent applies, so a flattened box has volume 0; bodyShape
// splits the mass evenly when the total is 0.
double volumeOf(const Dims& d) {
    constexpr double pi = 3.14159265358979323846;
    switch (d.kind) {
        case Dims::Box:
            return 8.0 * d.half[0] * d.half[1] * d.half[2];
        case Dims::Sphere:
            return 4.0 / 3.0 * pi * d.radius * d.radius * d.radius;
        case Dims::Capsule:
            return pi * d.radius * d.radius * (2.0 * d.halfSegment + 4.0 / 3.0 * d.radius);
    }
    return 0.0;
}

// The scale keeps its sign here, unlike in dimsOf, so mirroring moves the centre to the other
// side.
btTransform offsetOf(const Collider& c, const Vector3& scale) {
    return btTransform(btQuaternion::getIdentity(), bt(Vector3::Scale(scale, c.center())));
}

}  // namespace engine
