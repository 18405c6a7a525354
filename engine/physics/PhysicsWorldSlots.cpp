// The physics world's slots: Bullet's objects set up and torn down, the broadphase masks, and
// which body each collider belongs to.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

btDefaultCollisionConstructionInfo PhysicsWorld::Impl::poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 2048;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 2048;
    return info;
}

PhysicsWorld::Impl::Impl() {
    world.setGravity(btVector3(0, 0, 0));  // gravity and drag are applied here, see integrate
    // Bullet then refreshes the bounds of active objects only, so code that moves a static object
    // must update its bounds itself, as syncColliders does.
    world.setForceUpdateAllAabbs(false);
    world.getSolverInfo().m_numIterations = kSolverIterations;
    filter.w = this;
    dispatcher.w = this;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
}

// The flag goes up first, as it keeps wakeAround from waking neighbours while everything is being
// taken apart. Returning true from the callback makes the cache remove that pair, which has to
// happen while the objects it points to still exist.
void PhysicsWorld::Impl::prepareForTeardown() {
    tearingDown = true;
    struct DropAll final : btOverlapCallback {
        bool processOverlap(btBroadphasePair&) override { return true; }
    } all;
    broadphase.getOverlappingPairCache()->processAllOverlappingPairs(&all, &dispatcher);
    trigPrev.clear();
    solidPrev.clear();
}

// Constraints go before the bodies they refer to. Components may outlive the world, so their
// handles are set to -1 and no longer lead to a slot.
PhysicsWorld::Impl::~Impl() {
    prepareForTeardown();
    for (JointSlot& j : joints) {
        dropConstraint(j);
        if (j.joint) PhysicsWorld::handle(*j.joint) = -1;
    }
    for (ColliderSlot& s : colliders) {
        dropObject(s);
        if (s.collider) PhysicsWorld::handle(*s.collider) = -1;
    }
    for (BodySlot& b : bodies) {
        if (b.body && b.body->isInWorld()) world.removeRigidBody(b.body.get());
        if (b.rb) PhysicsWorld::handle(*b.rb) = -1;
    }
}

// Gives the categories that an object of this category may pair with. The rows agree with each
// other: kinematic and static solids leave each other out, and both accept simulated ones. A
// change to one row needs the matching change in the other; an unknown category pairs with
// nothing.
int PhysicsWorld::Impl::maskOf(int category) {
    switch (category) {
        case kSimulatedSolid:
            return kEverything;
        case kKinematicSolid:
            return kSimulatedSolid | kBodyTrigger | kStaticTrigger;
        case kStaticSolid:
            return kSimulatedSolid | kBodyTrigger;
        case kBodyTrigger:
            return kEverything;
        case kStaticTrigger:
            return kSimulatedSolid | kKinematicSolid | kBodyTrigger;
        default:
            return 0;
    }
}

// Yields -1 for a collider that belongs to no body.
int PhysicsWorld::Impl::ownerBody(const btCollisionObject* o) const {
    const int slot = o->getUserIndex();
    return o->getUserIndex2() == kBodyObject ? slot : colliders[size_t(slot)].body;
}

// The serial must match as well as the slot: a record of slot 4 with serial 9 is no longer live
// once slot 4 holds serial 12.
bool PhysicsWorld::Impl::live(int slot, uint32_t serial) const {
    return slot >= 0 && size_t(slot) < colliders.size() && colliders[size_t(slot)].collider &&
           colliders[size_t(slot)].serial == serial;
}

// The flag keeps a slot from being queued twice, however many changes it sees before the queue is
// worked off.
void PhysicsWorld::Impl::markCollider(int i) {
    ColliderSlot& s = colliders[size_t(i)];
    if (s.dirty) return;
    s.dirty = true;
    dirtyColliders.push_back(i);
}

void PhysicsWorld::Impl::markBody(int i) {
    BodySlot& b = bodies[size_t(i)];
    if (b.dirty) return;
    b.dirty = true;
    dirtyBodies.push_back(i);
}

void PhysicsWorld::Impl::markJoint(int i) {
    JointSlot& j = joints[size_t(i)];
    if (j.dirty) return;
    j.dirty = true;
    dirtyJoints.push_back(i);
}

// Only notes the slots; Bullet hears of the move in the next sync. Components whose handle is
// negative are not in the world and are passed over.
void PhysicsWorld::Impl::transformMoved(const Transform& t) {
    for (const auto& c : t.gameObject()->components()) {
        if (const auto* rb = c->as<Rigidbody>()) {
            const int i = PhysicsWorld::handleOf(*rb);
            if (i >= 0 && !bodies[size_t(i)].listed) {
                bodies[size_t(i)].listed = true;
                movedBodies.push_back(i);
            }
        } else if (const auto* col = c->as<Collider>()) {
            const int i = PhysicsWorld::handleOf(*col);
            if (i >= 0 && !colliders[size_t(i)].listed) {
                colliders[size_t(i)].listed = true;
                movedColliders.push_back(i);
            }
        }
    }
}

void PhysicsWorld::Impl::listFollower(int slot) {
    ColliderSlot& s = colliders[size_t(slot)];
    if (s.follower >= 0) return;
    s.follower = int(followers.size());
    followers.push_back(slot);
}

// The last entry fills the gap, so removal needs no search: taking slot 4 out of [4, 7, 9] leaves
// [9, 7], and slot 9 now records place 0. The slot's own place is cleared at the end, which also
// covers the case where it is itself the last entry.
void PhysicsWorld::Impl::unlistFollower(int slot) {
    ColliderSlot& s = colliders[size_t(slot)];
    if (s.follower < 0) return;
    const int last = followers.back();
    followers[size_t(s.follower)] = last;
    colliders[size_t(last)].follower = s.follower;
    followers.pop_back();
    s.follower = -1;
}

// Kept in the order the bodies are pulled in: by depth, then by slot. A body's depth changes
// only while it is out of the list (it is rebuilt).
std::vector<int>::iterator PhysicsWorld::Impl::movingPlace(int body) {
    return std::lower_bound(moving.begin(), moving.end(), body, [&](int x, int y) {
        const int dx = bodies[size_t(x)].depth, dy = bodies[size_t(y)].depth;
        return dx != dy ? dx < dy : x < y;
    });
}

void PhysicsWorld::Impl::enterMoving(int body) {
    BodySlot& b = bodies[size_t(body)];
    if (b.moving) return;
    b.moving = true;
    moving.insert(movingPlace(body), body);
}

void PhysicsWorld::Impl::leaveMoving(int body) {
    BodySlot& b = bodies[size_t(body)];
    if (!b.moving) return;
    b.moving = false;
    // The search finds this body only if its depth is still the one it was inserted with; after a
    // change of depth another entry could be erased.
    moving.erase(movingPlace(body));
}

// Wakes the bodies near a solid that goes away or moves, so that none sleeps on in the air.
void PhysicsWorld::Impl::wakeAround(const btCollisionObject& o) {
    const btBroadphaseProxy* p = o.getBroadphaseHandle();
    // Without a proxy there are no bounds to search around, and an object without contact response
    // holds nothing up.
    if (!p || !o.hasContactResponse() || tearingDown) return;
    struct Waker final : btBroadphaseAabbCallback {
        Impl* w;
        const btCollisionObject* self;
        bool process(const btBroadphaseProxy* q) override {
            auto* other = static_cast<btCollisionObject*>(q->m_clientObject);
            if (other == self || other->getUserIndex2() != kBodyObject) return true;
            // A resting body is static to Bullet until wake gives its mass back, so this comes
            // before the static test below, which would otherwise skip it.
            w->wake(other->getUserIndex());
            if (!other->isStaticOrKinematicObject()) other->activate(true);
            return true;
        }
    } waker;
    waker.w = this;
    waker.self = &o;
    const btVector3 slack(btScalar(0.05), btScalar(0.05), btScalar(0.05));
    broadphase.aabbTest(p->m_aabbMin - slack, p->m_aabbMax + slack, waker);
}

void PhysicsWorld::Impl::dropObject(ColliderSlot& s) {
    if (s.follower >= 0) unlistFollower(followers[size_t(s.follower)]);
    if (s.object) {
        // Neighbours are woken before the removal, as the search needs the object's broadphase
        // proxy. The shape is freed last because the object points to it.
        wakeAround(*s.object);
        world.removeCollisionObject(s.object.get());
        s.object.reset();
    }
    s.shape.reset();
}

void PhysicsWorld::Impl::dropConstraint(JointSlot& j) {
    if (j.constraint) {
        world.removeConstraint(j.constraint.get());
        j.constraint.reset();
    }
    j.bodyA = j.bodyB = -1;
}

// Joints on or to a body that is being rebuilt or leaves are made again later.
void PhysicsWorld::Impl::releaseJointsOf(int body) {
    for (size_t j = 0; j < joints.size(); ++j)
        if (joints[j].joint && (joints[j].bodyA == body || joints[j].bodyB == body)) {
            // Dropping the constraint also clears both body slots, so a second call for the same
            // body finds nothing to do; the joint waits in the dirty list.
            dropConstraint(joints[j]);
            markJoint(int(j));
        }
}

// The nearest body in the world on the collider's object or above it.
int PhysicsWorld::Impl::findBody(const Collider& c) const {
    for (const Transform* t = c.transform(); t; t = t->parent())
        for (const auto& comp : t->gameObject()->components())
            if (auto* rb = comp->as<Rigidbody>())
                if (const int h = PhysicsWorld::handleOf(*rb); h >= 0) return h;
    return -1;
}

int PhysicsWorld::Impl::registeredBody(const GameObject& go) const {
    for (const auto& comp : go.components())
        if (auto* rb = comp->as<Rigidbody>())
            if (const int h = PhysicsWorld::handleOf(*rb); h >= 0) return h;
    return -1;
}

// Moves a collider from one body to another, with -1 meaning none. Both the old and the new body
// are marked, since each has a changed set of colliders.
void PhysicsWorld::Impl::attachTo(int slot, int body) {
    ColliderSlot& s = colliders[size_t(slot)];
    if (s.body >= 0) {
        auto& list = bodies[size_t(s.body)].colliders;
        list.erase(std::remove(list.begin(), list.end(), slot), list.end());
        markBody(s.body);
    }
    s.body = body;
    if (body >= 0) {
        auto& list = bodies[size_t(body)].colliders;
        // The list stays sorted by serial, whatever the order of attaching: serial 5 goes between
        // 3 and 8.
        const auto at =
            std::lower_bound(list.begin(), list.end(), s.serial,
                             [&](int o, uint32_t v) { return colliders[size_t(o)].serial < v; });
        list.insert(at, slot);
        markBody(body);
    }
    markCollider(slot);
}

void PhysicsWorld::Impl::reattach(int slot) {
    ColliderSlot& s = colliders[size_t(slot)];
    // The parent is recorded even if the body stays the same, or syncColliders would take the
    // collider for reparented at its next move too.
    s.parent = s.collider->transform()->parent();
    const int body = findBody(*s.collider);
    if (body != s.body) attachTo(slot, body);
}

}  // namespace engine
