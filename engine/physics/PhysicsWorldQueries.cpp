// Ray casts, tested exactly on the colliders' shapes.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/io/Log.h"
#include "engine/physics/BulletConversions.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/ShapeRaycast.h"

namespace engine {

namespace {
// Rays are cut to this length for the broadphase walk; shapes are tested on the full length.
constexpr float kLongestRay = 1e6f;
constexpr btScalar kRaySlack = btScalar(0.01);
}  // namespace

// Keeps the nearest hit while the broadphase walks the ray. The pointers, mask and trigger setting
// must be filled in before the walk starts; best is a collider slot, or -1 while nothing has been
// hit.
struct PhysicsWorld::Impl::RayWalk final : btBroadphaseRayCallback {
    Impl* w = nullptr;
    const ShapeRaycast::Ray* ray = nullptr;
    unsigned mask = 0;
    bool withTriggers = true;
    int best = -1;
    ShapeRaycast::Hit bestHit;
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const int slot = o->getUserIndex();
        // The second user index tells what the first one numbers: a collider slot, or a body slot
        // whose solids are then tested one by one, so that the hit names a single collider.
        if (o->getUserIndex2() == kColliderObject) {
            test(slot);
        } else {
            for (int c : w->bodies[size_t(slot)].solids) test(c);
        }
        return true;
    }
    void test(int slot) {
        const ColliderSlot& s = w->colliders[size_t(slot)];
        if (!s.collider) return;
        const Collider& c = *s.collider;
        if (!withTriggers && c.isTrigger()) return;
        const int layer = c.gameObject()->layer;
        // The range is checked before the shift, which is undefined for a negative count or one
        // above 31. With mask 0x20, layer 5 passes, as 0x20 >> 5 is 1, and layer 4 does not.
        if (layer < 0 || layer > 31 || !((mask >> layer) & 1u)) return;
        const Transform& t = *c.transform();
        const Dims d = dimsOf(c, s.kind, s.box, t.lossyScale());
        const Vector3 center = t.TransformPoint(c.center());
        ShapeRaycast::Hit h;
        bool got = false;
        switch (d.kind) {
            case Dims::Box:
                got = ShapeRaycast::Box(*ray, center, t.rotation(), d.half, h);
                break;
            case Dims::Sphere:
                got = ShapeRaycast::Sphere(*ray, center, d.radius, h);
                break;
            case Dims::Capsule:
                got = ShapeRaycast::Capsule(*ray, center, t.rotation(), d.axis, d.radius,
                                            d.halfSegment, h);
                break;
        }
        if (!got) return;
        // At equal distances the lower serial wins, so the result does not hang on the order in
        // which the broadphase finds the objects: serial 3 at 2.0 replaces serial 7 at 2.0, but
        // not the other way round.
        if (best >= 0 &&
            (h.distance > bestHit.distance ||
             (h.distance == bestHit.distance && s.serial > w->colliders[size_t(best)].serial)))
            return;
        best = slot;
        bestHit = h;
    }
};

bool PhysicsWorld::Impl::raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                                 float maxDistance, int layerMask,
                                 QueryTriggerInteraction triggers) {
    hit = RaycastHit{};
    // Only NaN is refused for the distance; an infinite one is allowed, as the walk is cut to
    // kLongestRay anyway.
    if (!origin.isFinite() || !direction.isFinite() || std::isnan(maxDistance)) {
        Log::Warning(
            "Physics::Raycast(): the origin, direction or distance is not a number; "
            "nothing is hit");
        return false;
    }
    // Summed in double because the squares of large components overflow a float: 1e30 squared is
    // 1e60.
    const double len =
        std::sqrt(double(direction.x) * direction.x + double(direction.y) * direction.y +
                  double(direction.z) * direction.z);
    if (!(len > 1e-12)) {
        Log::Warning("Physics::Raycast(): the direction is zero; nothing is hit");
        return false;
    }
    if (!(maxDistance > 0.0f)) {
        if (maxDistance < 0.0f)
            Log::Warning("Physics::Raycast(): the distance is negative; nothing is hit");
        return false;
    }
    // Changes made by game code since the last step are brought in first, then the bounds, or the
    // walk would look for objects where they used to be.
    sync();
    world.updateAabbs();
    // The direction is scaled to length one, (0, 0, 5) becoming (0, 0, 1), so distances along the
    // ray are world units.
    ShapeRaycast::Ray ray{
        origin, {direction.x / len, direction.y / len, direction.z / len}, double(maxDistance)};
    RayWalk walk;
    walk.w = this;
    walk.ray = &ray;
    walk.mask = unsigned(layerMask);
    walk.withTriggers = triggers == QueryTriggerInteraction::Collide;
    // Static boxes sit in the broadphase at their exact bounds: walk a little wider, so that
    // faces right at the end of the ray or along it are still tested exactly.
    const btScalar reach = std::min(maxDistance, kLongestRay) + kRaySlack;
    const btVector3 dir(btScalar(ray.dir[0]), btScalar(ray.dir[1]), btScalar(ray.dir[2]));
    const btVector3 from = bt(origin), to = from + dir * reach;
    for (int k = 0; k < 3; ++k) {
        // An axis the ray does not move along gets a huge inverse in place of a division by zero.
        walk.m_rayDirectionInverse[k] = dir[k] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[k];
        walk.m_signs[k] = walk.m_rayDirectionInverse[k] < 0;
    }
    walk.m_lambda_max = reach;
    const btVector3 slack(kRaySlack, kRaySlack, kRaySlack);
    broadphase.rayTest(from, to, walk, -slack, slack);
    if (walk.best < 0) return false;
    const double t = walk.bestHit.distance;
    hit.collider = colliders[size_t(walk.best)].collider;
    hit.distance = float(t);
    hit.point = {float(double(origin.x) + ray.dir[0] * t), float(double(origin.y) + ray.dir[1] * t),
                 float(double(origin.z) + ray.dir[2] * t)};
    hit.normal = {float(walk.bestHit.normal[0]), float(walk.bestHit.normal[1]),
                  float(walk.bestHit.normal[2])};
    return true;
}

}  // namespace engine
