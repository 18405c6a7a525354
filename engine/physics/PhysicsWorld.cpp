#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeOverlap.h"
#include "engine/physics/ShapeRaycast.h"

namespace engine {

namespace {

// What a Bullet collision object stands for (its user index 2); its user index is the slot.
constexpr int kColliderObject = 0;  // a static collider, or a trigger riding on a body
constexpr int kBodyObject = 1;      // a rigid body with its solid colliders

// Broadphase categories. Which pairs the simulation and the callbacks need decides the masks:
// solids meet when at least one is simulated, triggers meet anything that has a body.
enum : int {
    kSimulatedSolid = 1,
    kKinematicSolid = 2,
    kStaticSolid = 4,
    kBodyTrigger = 8,
    kStaticTrigger = 16,
    kEverything = 31,
};

int maskOf(int category) {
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

// Penetration a trigger pair needs before it counts: faces that merely touch are no contact.
constexpr btScalar kTriggerDepth = btScalar(1e-4);
// Smallest half extent or radius handed to Bullet, so that shapes scaled to nothing stay sound.
constexpr float kMinExtent = 1e-4f;
constexpr btScalar kBoxMargin = btScalar(0.04);
// Rays are cut to this length for the broadphase walk; shapes are tested on the full length.
constexpr float kLongestRay = 1e6f;
constexpr btScalar kRaySlack = btScalar(0.01);

btVector3 bt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
Vector3 vec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion bt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion quat(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

btTransform poseOf(const Transform& t) {
    return btTransform(bt(t.rotation()), bt(t.position()));
}

bool isIdentity(const btTransform& t) {
    const btMatrix3x3& b = t.getBasis();
    return t.getOrigin() == btVector3(0, 0, 0) && b[0] == btVector3(1, 0, 0) &&
           b[1] == btVector3(0, 1, 0) && b[2] == btVector3(0, 0, 1);
}

bool nearlyEqual(const btTransform& a, const btTransform& b) {
    constexpr btScalar eps2 = btScalar(1e-12);
    if ((a.getOrigin() - b.getOrigin()).length2() > eps2) return false;
    for (int r = 0; r < 3; ++r)
        if ((a.getBasis()[r] - b.getBasis()[r]).length2() > eps2) return false;
    return true;
}

// A collider's dimensions in world units.
struct Dims {
    enum Kind { Box, Sphere, Capsule } kind = Box;
    double half[3] = {0, 0, 0};  // box
    double radius = 0;           // sphere, capsule
    double halfSegment = 0;      // capsule: half its straight part
    int axis = 1;                // capsule
};

// The kind of a collider, found once when it enters the world.
Dims::Kind kindOf(const Collider& c) {
    if (dynamic_cast<const SphereCollider*>(&c)) return Dims::Sphere;
    if (dynamic_cast<const CapsuleCollider*>(&c)) return Dims::Capsule;
    return Dims::Box;
}

// `box` is the collider as a box, found once when it enters the world (null if it is none).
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
            const btScalar h = btScalar(2.0 * d.halfSegment);
            if (d.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (d.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
    }
    return nullptr;
}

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

// Bullet clears every block it allocates, twice over (after malloc, and again once aligned).
// calloc hands over the same zeroed memory in one go, and big blocks (the contact pools, megabytes
// per world) come from the system already zero. The layout is Bullet's own: the block from the
// system sits just before the aligned pointer, so either pair of functions frees the other's.
void* zeroedAlignedAlloc(size_t size, int alignment) {
    void* real = std::calloc(1, size + sizeof(void*) + size_t(alignment - 1));
    if (!real) return nullptr;
    void* aligned = btAlignPointer(static_cast<char*>(real) + sizeof(void*), size_t(alignment));
    static_cast<void**>(aligned)[-1] = real;
    return aligned;
}

void zeroedAlignedFree(void* ptr) {
    if (ptr) std::free(static_cast<void**>(ptr)[-1]);
}

// Installed before the first world allocates anything, for the whole process.
struct ZeroedAllocator {
    ZeroedAllocator() {
        static const bool installed = [] {
            btAlignedAllocSetCustomAligned(&zeroedAlignedAlloc, &zeroedAlignedFree);
            return true;
        }();
        (void)installed;
    }
};

// The shape's placement relative to its object's position and rotation: the scaled centre.
btTransform offsetOf(const Collider& c, const Vector3& scale) {
    return btTransform(btQuaternion::getIdentity(), bt(Vector3::Scale(scale, c.center())));
}

}  // namespace

// ------------------------------------------------------------------------------------ state

struct PhysicsWorld::Impl {
    struct ColliderSlot {
        Collider* collider = nullptr;          // null: free slot
        const Transform* transform = nullptr;  // the collider's own
        const BoxCollider* box = nullptr;      // the collider, when it is a box
        uint32_t serial = 0;                   // registration number; orders the callbacks
        uint32_t shapeStamp = 0;               // grows when the collider's shape settings change
        int body = -1;                         // the body it belongs to, or -1 (static)
        const Transform* parent = nullptr;     // parent when its body was looked for
        unsigned version = 0;                  // transform version last taken over
        bool dirty = false;                    // rebuilt at the next sync
        Vector3 scale;                         // world scale it was built with
        Dims::Kind kind = Dims::Box;
        // Its own Bullet object: static colliders and triggers riding on a body.
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> object;
        btTransform offset = btTransform::getIdentity();       // shape relative to its object
        btTransform localObj = btTransform::getIdentity();     // relative to its body's object
        btTransform localInBody = btTransform::getIdentity();  // relative to its body's frame
    };

    struct BodySlot {
        Rigidbody* rb = nullptr;         // null: free slot
        Transform* transform = nullptr;  // the body's object's
        uint32_t serial = 0;
        std::unique_ptr<btRigidBody> body;
        std::unique_ptr<btCompoundShape> compound;
        std::vector<std::unique_ptr<btCollisionShape>> shapes;
        std::vector<int> colliders;  // every collider belonging to it, in registration order
        std::vector<int> solids;     // as built: compound child index -> collider slot
        bool compoundShape = false;
        // The Bullet frame (centre of mass, principal axes) relative to the object's placement.
        btTransform principal = btTransform::getIdentity();
        btTransform principalInv = btTransform::getIdentity();
        bool dirty = false;
        bool kinematic = false;  // as built
        uint64_t movedStep = 0;  // a kinematic body: the last step it was moved before
        unsigned version = 0;
        Vector3 scale;
        int depth = 0;  // bodies above it in the hierarchy; parents are pulled first
        // Forces and velocity changes waiting for the next step.
        bool pending = false;
        btVector3 force = btVector3(0, 0, 0), accel = btVector3(0, 0, 0), dv = btVector3(0, 0, 0);
        btVector3 torque = btVector3(0, 0, 0), angAccel = btVector3(0, 0, 0);
        btVector3 torqueImpulse = btVector3(0, 0, 0), dw = btVector3(0, 0, 0);
        btMatrix3x3 heldBasis = btMatrix3x3::getIdentity();  // a fully frozen rotation, exactly
        btVector3 impactVelocity = btVector3(0, 0, 0);       // going into the contact solver
    };

    struct JointSlot {
        HingeJoint* joint = nullptr;
        std::unique_ptr<btHingeConstraint> constraint;
        int bodyA = -1, bodyB = -1;
        bool dirty = false;
    };

    // A trigger pair's overlap as last tested, with what it was tested on: while neither collider
    // has moved or changed, the answer stands.
    struct OverlapMemo {
        unsigned version0 = 0, version1 = 0;  // the colliders' transform versions
        uint32_t stamp0 = 0, stamp1 = 0;      // and shape stamps
        uint32_t pass = 0;                    // the last gather that asked
        bool overlap = false;
    };

    struct Pair {
        uint64_t key;  // lower serial << 32 | higher serial
        int a, b;      // collider slots, a with the lower serial
        btVector3 point;
    };
    enum class EventKind : unsigned char { Enter, Stay, Exit };
    struct Event {
        EventKind kind;
        bool trigger;
        Pair pair;
    };

    // Keeps pairs within one body apart; the categories do the rest.
    struct Filter final : btOverlapFilterCallback {
        const Impl* w = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
                !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
                return false;
            const int b0 = w->ownerBody(static_cast<const btCollisionObject*>(p0->m_clientObject));
            const int b1 = w->ownerBody(static_cast<const btCollisionObject*>(p1->m_clientObject));
            return b0 < 0 || b0 != b1;
        }
    };

    // Pairs with a trigger skip Bullet's narrowphase: its persistent contact points outlive the
    // overlap they came from, and a trigger needs no response. They are tested exactly instead.
    struct Dispatcher final : btCollisionDispatcher {
        Impl* w = nullptr;
        explicit Dispatcher(btCollisionConfiguration* c) : btCollisionDispatcher(c) {
            setNearCallback(&nearCallback);
        }
        static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& d,
                                 const btDispatcherInfo& info) {
            const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
            const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
            if (!o0->hasContactResponse() || !o1->hasContactResponse()) {
                static_cast<Dispatcher&>(d).w->triggerCandidates.push_back({o0, o1});
                return;
            }
            btCollisionDispatcher::defaultNearCallback(pair, d, info);
        }
    };

    ZeroedAllocator allocator;  // first: the members below allocate through it
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btEmptyShape emptyShape;
    Filter filter;
    Vector3 gravity{0.0f, -9.81f, 0.0f};

    std::vector<ColliderSlot> colliders;
    std::vector<BodySlot> bodies;
    std::vector<JointSlot> joints;
    std::vector<int> freeColliders, freeBodies, freeJoints;
    uint32_t nextSerial = 1;
    std::vector<int> dirtyColliders, dirtyBodies, dirtyJoints;
    std::vector<int> followers;  // colliders with their own object riding on a body
    bool followersDirty = false;
    std::vector<int> pullOrder;  // bodies, parents before children
    bool pullOrderDirty = false;
    std::vector<int> pulled;
    std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> triggerCandidates;
    std::vector<Pair> trigPrev, trigCurr, solidPrev, solidCurr;
    // Keyed by the two serials in the order the pair was tested.
    std::unordered_map<uint64_t, OverlapMemo> overlapMemo;
    // Each collider's shape, worked out once per gather.
    std::vector<ShapeOverlap::Shape> shapeCache;
    std::vector<uint32_t> shapePass;
    uint32_t gatherPass = 0;
    uint64_t steps = 0;
    std::vector<int> awakeKinematic;  // kinematic bodies moved lately; settleKinematic sleeps them
    bool tearingDown = false;
    std::vector<Event> events;
    std::vector<Component*> scratch;
    // Scratch of a body rebuild.
    std::vector<btTransform> locals;
    std::vector<btScalar> masses;
    std::vector<double> volumes;

    Impl() {
        world.setGravity(btVector3(0, 0, 0));  // gravity and drag are applied here, see integrate
        world.setForceUpdateAllAabbs(false);
        world.getSolverInfo().m_numIterations = kSolverIterations;
        filter.w = this;
        dispatcher.w = this;
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    }

    void prepareForTeardown() {
        tearingDown = true;
        struct DropAll final : btOverlapCallback {
            bool processOverlap(btBroadphasePair&) override { return true; }
        } all;
        broadphase.getOverlappingPairCache()->processAllOverlappingPairs(&all, &dispatcher);
        trigPrev.clear();
        solidPrev.clear();
        overlapMemo.clear();
    }

    ~Impl() {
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

    // -------------------------------------------------------------------------- helpers

    int ownerBody(const btCollisionObject* o) const {
        const int slot = o->getUserIndex();
        return o->getUserIndex2() == kBodyObject ? slot : colliders[size_t(slot)].body;
    }

    bool live(int slot, uint32_t serial) const {
        return slot >= 0 && size_t(slot) < colliders.size() && colliders[size_t(slot)].collider &&
               colliders[size_t(slot)].serial == serial;
    }

    template <class Slot>
    static int alloc(std::vector<Slot>& slots, std::vector<int>& free) {
        if (!free.empty()) {
            const int i = free.back();
            free.pop_back();
            return i;
        }
        slots.emplace_back();
        return int(slots.size() - 1);
    }

    void markCollider(int i) {
        ColliderSlot& s = colliders[size_t(i)];
        if (s.dirty) return;
        s.dirty = true;
        dirtyColliders.push_back(i);
    }

    void markBody(int i) {
        BodySlot& b = bodies[size_t(i)];
        if (b.dirty) return;
        b.dirty = true;
        dirtyBodies.push_back(i);
    }

    void markJoint(int i) {
        JointSlot& j = joints[size_t(i)];
        if (j.dirty) return;
        j.dirty = true;
        dirtyJoints.push_back(i);
    }

    // Wakes the bodies near a solid that goes away or moves, so that none sleeps on in the air.
    void wakeAround(const btCollisionObject& o) {
        const btBroadphaseProxy* p = o.getBroadphaseHandle();
        if (!p || !o.hasContactResponse() || tearingDown) return;
        struct Waker final : btBroadphaseAabbCallback {
            bool process(const btBroadphaseProxy* q) override {
                auto* other = static_cast<btCollisionObject*>(q->m_clientObject);
                if (other->getUserIndex2() == kBodyObject && !other->isStaticOrKinematicObject())
                    other->activate(true);
                return true;
            }
        } waker;
        const btVector3 slack(btScalar(0.05), btScalar(0.05), btScalar(0.05));
        broadphase.aabbTest(p->m_aabbMin - slack, p->m_aabbMax + slack, waker);
    }

    void dropObject(ColliderSlot& s) {
        if (s.object) {
            wakeAround(*s.object);
            world.removeCollisionObject(s.object.get());
            s.object.reset();
            followersDirty = true;
        }
        s.shape.reset();
    }

    void dropConstraint(JointSlot& j) {
        if (j.constraint) {
            world.removeConstraint(j.constraint.get());
            j.constraint.reset();
        }
        j.bodyA = j.bodyB = -1;
    }

    // Joints on or to a body that is being rebuilt or leaves are made again later.
    void releaseJointsOf(int body) {
        for (size_t j = 0; j < joints.size(); ++j)
            if (joints[j].joint && (joints[j].bodyA == body || joints[j].bodyB == body)) {
                dropConstraint(joints[j]);
                markJoint(int(j));
            }
    }

    // The nearest body in the world on the collider's object or above it.
    int findBody(const Collider& c) const {
        for (const Transform* t = c.transform(); t; t = t->parent())
            for (const auto& comp : t->gameObject()->components())
                if (auto* rb = dynamic_cast<const Rigidbody*>(comp.get()))
                    if (const int h = PhysicsWorld::handleOf(*rb); h >= 0) return h;
        return -1;
    }

    void attachTo(int slot, int body) {
        ColliderSlot& s = colliders[size_t(slot)];
        if (s.body >= 0) {
            auto& list = bodies[size_t(s.body)].colliders;
            list.erase(std::remove(list.begin(), list.end(), slot), list.end());
            markBody(s.body);
        }
        s.body = body;
        if (body >= 0) {
            auto& list = bodies[size_t(body)].colliders;
            const auto at = std::lower_bound(
                list.begin(), list.end(), s.serial,
                [&](int o, uint32_t v) { return colliders[size_t(o)].serial < v; });
            list.insert(at, slot);
            markBody(body);
        }
        markCollider(slot);
    }

    void reattach(int slot) {
        ColliderSlot& s = colliders[size_t(slot)];
        s.parent = s.collider->transform()->parent();
        const int body = findBody(*s.collider);
        if (body != s.body) attachTo(slot, body);
    }

    // The velocity a collider's body brought into this step's contacts.
    Vector3 velocityOf(int slot) const {
        const int i = colliders[size_t(slot)].body;
        if (i < 0 || !bodies[size_t(i)].body) return Vector3::zero();
        const BodySlot& b = bodies[size_t(i)];
        return vec(b.kinematic ? b.body->getLinearVelocity() : b.impactVelocity);
    }

    // ---------------------------------------------------------------------- building

    void rebuildBody(int i) {
        BodySlot& b = bodies[size_t(i)];
        b.dirty = false;
        Rigidbody& rb = *b.rb;
        const Transform& t = *rb.transform();
        releaseJointsOf(i);
        if (!b.body) {
            btRigidBody::btRigidBodyConstructionInfo ci(1, nullptr, &emptyShape,
                                                        btVector3(1, 1, 1));
            b.body = std::make_unique<btRigidBody>(ci);
            b.body->setUserIndex(i);
            b.body->setUserIndex2(kBodyObject);
            Vector3& v = PhysicsWorld::waitingVelocity(rb, false);
            Vector3& w = PhysicsWorld::waitingVelocity(rb, true);
            b.body->setLinearVelocity(bt(v));
            b.body->setAngularVelocity(bt(w));
            v = w = Vector3::zero();
        } else if (b.body->isInWorld()) {
            wakeAround(*b.body);
            world.removeRigidBody(b.body.get());
        }
        b.body->setCollisionShape(&emptyShape);
        b.compound.reset();
        b.shapes.clear();
        b.solids.clear();
        locals.clear();
        volumes.clear();

        const btTransform objPose = poseOf(t);
        const btTransform objInv = objPose.inverse();
        b.scale = t.lossyScale();
        for (int c : b.colliders) {
            ColliderSlot& s = colliders[size_t(c)];
            const Transform& ct = *s.collider->transform();
            if (s.collider->isTrigger()) {
                // Rides along on its own object (made again if it is dirty).
                if (s.object) s.localObj = &ct == &t ? s.offset : objInv * poseOf(ct) * s.offset;
                continue;
            }
            s.scale = ct.lossyScale();
            s.version = ct.version();
            const btTransform off = offsetOf(*s.collider, s.scale);
            s.localObj = &ct == &t ? off : objInv * poseOf(ct) * off;
            const Dims d = dimsOf(*s.collider, s.kind, s.box, s.scale);
            b.shapes.push_back(makeShape(d));
            locals.push_back(s.localObj);
            volumes.push_back(volumeOf(d));
            b.solids.push_back(c);
        }

        const btScalar mass = rb.mass();
        btCollisionShape* shape = &emptyShape;
        btVector3 inertia(0, 0, 0);
        b.principal.setIdentity();
        b.compoundShape = false;
        if (b.solids.empty()) {
            inertia = btVector3(1, 1, 1) * (mass / btScalar(6));  // a unit cube's
        } else if (b.solids.size() == 1 && isIdentity(locals[0])) {
            shape = b.shapes[0].get();
            shape->calculateLocalInertia(mass, inertia);
        } else {
            const size_t n = b.solids.size();
            b.compound = std::make_unique<btCompoundShape>(true, int(n));
            for (size_t k = 0; k < n; ++k) b.compound->addChildShape(locals[k], b.shapes[k].get());
            double total = 0;
            for (double v : volumes) total += v;
            masses.clear();
            for (size_t k = 0; k < n; ++k)
                masses.push_back(total > 0 ? btScalar(mass * volumes[k] / total)
                                           : mass / btScalar(n));
            b.compound->calculatePrincipalAxisTransform(masses.data(), b.principal, inertia);
            const btTransform inv = b.principal.inverse();
            for (size_t k = 0; k < n; ++k)
                b.compound->updateChildTransform(int(k), inv * locals[k], k + 1 == n);
            shape = b.compound.get();
            b.compoundShape = true;
        }
        b.principalInv = b.principal.inverse();

        const bool kinematic = rb.isKinematic();
        btRigidBody& body = *b.body;
        body.setCollisionShape(shape);
        int flags = body.getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (kinematic) {
            body.setMassProps(0, btVector3(0, 0, 0));
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT;
            body.setCollisionFlags(flags);
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        } else {
            body.setCollisionFlags(flags);
            body.setMassProps(mass, inertia);
            body.forceActivationState(ACTIVE_TAG);
            body.setDeactivationTime(0);
        }
        body.setDamping(0, 0);
        const btTransform pose = objPose * b.principal;
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        body.setInterpolationLinearVelocity(body.getLinearVelocity());
        body.setInterpolationAngularVelocity(body.getAngularVelocity());
        body.updateInertiaTensor();
        applyConstraints(b);
        // A body without solid colliders takes part in no pair; its triggers ride along.
        const int category = b.solids.empty() ? 0 : (kinematic ? kKinematicSolid : kSimulatedSolid);
        world.addRigidBody(&body, category, maskOf(category));
        body.setGravity(btVector3(0, 0, 0));
        b.kinematic = kinematic;
        // Bullet puts it to sleep; awake for its first steps it wakes what it lands on.
        if (kinematic) wakeKinematic(i);
        b.version = t.version();

        // Triggers riding on it keep their place relative to the new frame.
        for (int c : b.colliders) {
            ColliderSlot& s = colliders[size_t(c)];
            if (s.object) s.localInBody = b.principalInv * s.localObj;
        }
        b.depth = 0;
        for (const Transform* p = t.parent(); p; p = p->parent())
            if (registeredBody(*p->gameObject()) >= 0) ++b.depth;
        pullOrderDirty = true;
    }

    int registeredBody(const GameObject& go) const {
        for (const auto& comp : go.components())
            if (auto* rb = dynamic_cast<const Rigidbody*>(comp.get()))
                if (const int h = PhysicsWorld::handleOf(*rb); h >= 0) return h;
        return -1;
    }

    void applyConstraints(BodySlot& b) {
        const unsigned c = b.rb->constraints();
        btRigidBody& body = *b.body;
        body.setLinearFactor(btVector3((c & FreezePositionX) ? 0 : 1, (c & FreezePositionY) ? 0 : 1,
                                       (c & FreezePositionZ) ? 0 : 1));
        const btVector3 af((c & FreezeRotationX) ? 0 : 1, (c & FreezeRotationY) ? 0 : 1,
                           (c & FreezeRotationZ) ? 0 : 1);
        body.setAngularFactor(af);
        body.setAngularVelocity(body.getAngularVelocity() * af);
        body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
        // Gyroscopic terms would leak a turn past the factors.
        int flags = body.getFlags();
        if (c & FreezeRotation)
            flags &= ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
        else
            flags |= BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
        body.setFlags(flags);
    }

    void rebuildCollider(int i) {
        ColliderSlot& s = colliders[size_t(i)];
        s.dirty = false;
        dropObject(s);
        const Collider& c = *s.collider;
        const Transform& t = *c.transform();
        s.version = t.version();
        s.scale = t.lossyScale();
        s.parent = t.parent();
        const bool trigger = c.isTrigger();
        if (s.body >= 0 && !trigger) return;  // part of its body's shape
        s.shape = makeShape(dimsOf(c, s.kind, s.box, s.scale));
        s.offset = offsetOf(c, s.scale);
        s.object = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *s.object;
        o.setCollisionShape(s.shape.get());
        o.setUserIndex(i);
        o.setUserIndex2(kColliderObject);
        btTransform pose = poseOf(t) * s.offset;
        int category;
        if (s.body >= 0) {
            const BodySlot& b = bodies[size_t(s.body)];
            const Transform& bt0 = *b.rb->transform();
            s.localObj = &t == &bt0 ? s.offset : poseOf(bt0).inverse() * pose;
            s.localInBody = b.principalInv * s.localObj;
            if (b.body) pose = b.body->getWorldTransform() * s.localInBody;
            category = kBodyTrigger;
        } else {
            category = trigger ? kStaticTrigger : kStaticSolid;
        }
        o.setWorldTransform(pose);
        o.setInterpolationWorldTransform(pose);
        o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                            (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        // Triggers stay awake so that resting bodies inside them are still seen; static solids
        // sleep, as Bullet's own static bodies do, so that resting bodies cost nothing.
        o.forceActivationState(trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        world.addCollisionObject(&o, category, maskOf(category));
        followersDirty = true;
    }

    void rebuildJoint(int i) {
        JointSlot& j = joints[size_t(i)];
        j.dirty = false;
        dropConstraint(j);
        HingeJoint& h = *j.joint;
        const int a = registeredBody(*h.gameObject());
        if (a < 0 || !bodies[size_t(a)].body) return;  // waits for its body
        Rigidbody* other = h.connectedBody.get();
        if (h.connectedBody.destroyed() && !other) return;  // its partner is gone
        int bIndex = -1;
        if (other) {
            bIndex = PhysicsWorld::handleOf(*other);
            if (bIndex < 0 || !bodies[size_t(bIndex)].body) return;  // partner not in the world
            if (bIndex == a) {
                Log::Warning("HingeJoint: \"" + h.gameObject()->name +
                             "\" is connected to its own body; the joint holds nothing");
                return;
            }
        }
        const BodySlot& A = bodies[size_t(a)];
        const Transform& ta = *A.rb->transform();
        Vector3 axis = h.axis.normalized();
        if (axis == Vector3::zero()) axis = Vector3::right();
        const btVector3 pivotA = A.principalInv * bt(Vector3::Scale(ta.lossyScale(), h.anchor));
        const btVector3 axisA = A.principalInv.getBasis() * bt(axis);
        const Vector3 worldAnchor = ta.TransformPoint(h.anchor);
        const Vector3 worldAxis = ta.rotation() * axis;
        btRigidBody* bodyB = &btTypedConstraint::getFixedBody();
        btVector3 pivotB, axisB;
        if (bIndex >= 0) {
            const BodySlot& B = bodies[size_t(bIndex)];
            const Transform& tb = *B.rb->transform();
            if (h.autoConfigureConnectedAnchor)
                h.connectedAnchor = tb.InverseTransformPoint(worldAnchor);
            pivotB = B.principalInv * bt(Vector3::Scale(tb.lossyScale(), h.connectedAnchor));
            axisB = B.principalInv.getBasis() * bt(tb.rotation().inverse() * worldAxis);
            bodyB = B.body.get();
        } else {
            if (h.autoConfigureConnectedAnchor) h.connectedAnchor = worldAnchor;
            pivotB = bt(h.connectedAnchor);
            axisB = bt(worldAxis);
        }
        j.constraint =
            std::make_unique<btHingeConstraint>(*A.body, *bodyB, pivotA, pivotB, axisA, axisB);
        if (h.useLimits) {
            constexpr float rad = 3.14159265358979f / 180.0f;
            j.constraint->setLimit(h.limits.min * rad, h.limits.max * rad);
        }
        world.addConstraint(j.constraint.get(), true);
        j.bodyA = a;
        j.bodyB = bIndex;
    }

    void processDirty() {
        for (size_t k = 0; k < dirtyBodies.size(); ++k) {
            const int i = dirtyBodies[k];
            if (bodies[size_t(i)].rb && bodies[size_t(i)].dirty) rebuildBody(i);
        }
        dirtyBodies.clear();
        for (size_t k = 0; k < dirtyColliders.size(); ++k) {
            const int i = dirtyColliders[k];
            if (colliders[size_t(i)].collider && colliders[size_t(i)].dirty) rebuildCollider(i);
        }
        dirtyColliders.clear();
        for (size_t k = 0; k < dirtyJoints.size(); ++k) {
            const int i = dirtyJoints[k];
            if (joints[size_t(i)].joint && joints[size_t(i)].dirty) rebuildJoint(i);
        }
        dirtyJoints.clear();
        if (followersDirty) {
            followersDirty = false;
            followers.clear();
            for (size_t i = 0; i < colliders.size(); ++i)
                if (colliders[i].collider && colliders[i].object && colliders[i].body >= 0)
                    followers.push_back(int(i));
        }
        if (pullOrderDirty) {
            pullOrderDirty = false;
            pullOrder.clear();
            for (size_t i = 0; i < bodies.size(); ++i)
                if (bodies[i].rb && bodies[i].body) pullOrder.push_back(int(i));
            std::stable_sort(pullOrder.begin(), pullOrder.end(), [&](int x, int y) {
                return bodies[size_t(x)].depth < bodies[size_t(y)].depth;
            });
        }
    }

    // ---------------------------------------------------------------------- the step

    // Brings Bullet up to the scene graph: bodies and colliders moved by game code, then
    // everything added or changed since the last step.
    void sync() {
        for (size_t i = 0; i < bodies.size(); ++i) {
            BodySlot& b = bodies[i];
            if (!b.rb || b.dirty || !b.body) continue;
            const Transform& t = *b.transform;
            if (t.version() == b.version) continue;
            b.version = t.version();
            if (t.lossyScale() != b.scale) {
                markBody(int(i));
                continue;
            }
            const btTransform pose = poseOf(t) * b.principal;
            b.body->setWorldTransform(pose);
            if (b.kinematic) {
                wakeKinematic(int(i));
            } else {
                // Moved by hand: the body goes on from there with its velocity.
                b.body->setInterpolationWorldTransform(pose);
                b.body->activate(true);
            }
        }
        for (size_t i = 0; i < colliders.size(); ++i) {
            ColliderSlot& s = colliders[i];
            if (!s.collider || s.dirty) continue;
            const Transform& t = *s.transform;
            if (t.version() == s.version) continue;
            s.version = t.version();
            if (t.parent() != s.parent) {
                reattach(int(i));
                markCollider(int(i));
                if (s.body >= 0) markBody(s.body);
                continue;
            }
            const bool rescaled = t.lossyScale() != s.scale;
            if (s.body >= 0) {
                BodySlot& b = bodies[size_t(s.body)];
                if (rescaled) {
                    markCollider(int(i));
                    markBody(s.body);
                    continue;
                }
                if (&t == b.transform) continue;  // moves with its body
                const btTransform rel =
                    poseOf(*b.transform).inverse() * poseOf(t) * offsetOf(*s.collider, s.scale);
                if (nearlyEqual(rel, s.localObj)) continue;
                s.localObj = rel;
                if (s.object)
                    s.localInBody = b.principalInv * rel;
                else
                    markBody(s.body);
            } else if (rescaled || !s.object) {
                markCollider(int(i));
            } else {
                wakeAround(*s.object);
                s.object->setWorldTransform(poseOf(t) * s.offset);
                world.updateSingleAabb(s.object.get());
                wakeAround(*s.object);
            }
        }
        processDirty();
        for (int i : followers) {
            ColliderSlot& s = colliders[size_t(i)];
            if (s.body < 0 || !s.object || !bodies[size_t(s.body)].body) continue;
            s.object->setWorldTransform(bodies[size_t(s.body)].body->getWorldTransform() *
                                        s.localInBody);
        }
    }

    // External forces, gravity and drag, applied before Bullet solves the contacts, so that a
    // body's velocity is (v + a dt) * max(0, 1 - drag dt) going into the solver.
    void integrate(btScalar dt) {
        const btVector3 g = bt(gravity);
        for (BodySlot& b : bodies) {
            if (!b.rb || !b.body || b.kinematic) continue;
            btRigidBody& body = *b.body;
            if (b.pending) body.activate(true);
            if (!body.isActive()) {
                b.impactVelocity.setZero();
                continue;
            }
            const Rigidbody& rb = *b.rb;
            const btVector3& lf = body.getLinearFactor();
            const btVector3& af = body.getAngularFactor();
            btVector3 v = body.getLinearVelocity();
            btVector3 w = body.getAngularVelocity();
            btVector3 acc = rb.useGravity() ? g : btVector3(0, 0, 0);
            if (b.pending) {
                acc += b.accel + b.force * body.getInvMass();
                v += b.dv * lf;
                w += (body.getInvInertiaTensorWorld() * (b.torque * dt + b.torqueImpulse) +
                      b.angAccel * dt + b.dw) *
                     af;
                b.pending = false;
                b.force = b.accel = b.dv = b.torque = b.angAccel = b.torqueImpulse = b.dw =
                    btVector3(0, 0, 0);
            }
            v += acc * dt * lf;
            v *= std::max(btScalar(0), btScalar(1) - rb.drag() * dt);
            w *= std::max(btScalar(0), btScalar(1) - rb.angularDrag() * dt);
            body.setLinearVelocity(v);
            body.setAngularVelocity(w);
            b.impactVelocity = v;
            if ((rb.constraints() & FreezeRotation) == FreezeRotation)
                b.heldBasis = body.getWorldTransform().getBasis();
        }
    }

    // A kinematic body wakes what touches it only while it moves, as a moving platform does: one
    // step after it was last moved (that step works out its velocity as zero) it sleeps, and the
    // bodies resting against it may sleep too.
    void wakeKinematic(int i) {
        BodySlot& b = bodies[size_t(i)];
        b.movedStep = steps;
        if (b.body->getActivationState() == ACTIVE_TAG) return;
        b.body->forceActivationState(ACTIVE_TAG);
        awakeKinematic.push_back(i);
    }

    void settleKinematic() {
        size_t kept = 0;
        for (int i : awakeKinematic) {
            BodySlot& b = bodies[size_t(i)];
            // A slot freed or rebuilt since it was listed is listed again if it needs to be.
            if (!b.body || !b.kinematic || b.body->getActivationState() != ACTIVE_TAG) continue;
            if (b.movedStep == steps)
                awakeKinematic[kept++] = i;
            else
                b.body->forceActivationState(ISLAND_SLEEPING);
        }
        awakeKinematic.resize(kept);
    }

    // Simulated bodies back into their transforms, parents first.
    void pull() {
        pulled.clear();
        for (int i : pullOrder) {
            BodySlot& b = bodies[size_t(i)];
            if (!b.rb || !b.body || b.kinematic || !b.body->isActive()) continue;
            btRigidBody& body = *b.body;
            const bool held = (b.rb->constraints() & FreezeRotation) == FreezeRotation;
            if (held) {
                body.getWorldTransform().setBasis(b.heldBasis);
                body.getInterpolationWorldTransform().setBasis(b.heldBasis);
                body.setAngularVelocity(btVector3(0, 0, 0));
            }
            Transform& t = *b.transform;
            const btTransform obj = b.compoundShape ? body.getWorldTransform() * b.principalInv
                                                    : body.getWorldTransform();
            if (held)
                t.SetPosition(vec(obj.getOrigin()));
            else
                t.SetPositionAndRotation(vec(obj.getOrigin()), quat(obj.getRotation()));
            pulled.push_back(i);
        }
        // Taken over only now: a parent pulled after its child moves the child too.
        for (int i : pulled) {
            BodySlot& b = bodies[size_t(i)];
            b.version = b.transform->version();
            for (int c : b.colliders)
                colliders[size_t(c)].version = colliders[size_t(c)].transform->version();
        }
    }

    // ------------------------------------------------------------------ contacts

    int colliderOf(const btCollisionObject* o, int childIndex) const {
        const int slot = o->getUserIndex();
        if (o->getUserIndex2() == kColliderObject) return slot;
        const BodySlot& b = bodies[size_t(slot)];
        if (b.solids.empty()) return -1;
        if (!b.compoundShape) return b.solids[0];
        return childIndex >= 0 && size_t(childIndex) < b.solids.size()
                   ? b.solids[size_t(childIndex)]
                   : -1;
    }

    bool isCompound(const btCollisionObject* o) const {
        return o->getUserIndex2() == kBodyObject && bodies[size_t(o->getUserIndex())].compoundShape;
    }

    void addPair(std::vector<Pair>& out, int c0, int c1, const btVector3& point) {
        uint32_t s0 = colliders[size_t(c0)].serial, s1 = colliders[size_t(c1)].serial;
        if (s0 > s1) {
            std::swap(s0, s1);
            std::swap(c0, c1);
        }
        out.push_back({(uint64_t(s0) << 32) | s1, c0, c1, point});
    }

    static void sortUnique(std::vector<Pair>& v) {
        std::sort(v.begin(), v.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
        v.erase(std::unique(v.begin(), v.end(),
                            [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                v.end());
    }

    ShapeOverlap::Shape shapeOf(int slot) const {
        const ColliderSlot& cs = colliders[size_t(slot)];
        const Collider& c = *cs.collider;
        const Transform& t = *cs.transform;
        const Dims d = dimsOf(c, cs.kind, cs.box, t.lossyScale());
        ShapeOverlap::Shape s;
        s.kind = d.kind == Dims::Box      ? ShapeOverlap::Shape::Box
                 : d.kind == Dims::Sphere ? ShapeOverlap::Shape::Sphere
                                          : ShapeOverlap::Shape::Capsule;
        const Vector3 center = t.TransformPoint(c.center());
        s.center[0] = center.x;
        s.center[1] = center.y;
        s.center[2] = center.z;
        const Quaternion q = t.rotation();
        if (!q.isIdentity()) {
            const btMatrix3x3 m(bt(q).normalized());
            for (int i = 0; i < 3; ++i)
                for (int k = 0; k < 3; ++k) s.axes[i][k] = m[k][i];  // column i: local axis i
        }
        for (int i = 0; i < 3; ++i) s.half[i] = d.half[i];
        s.radius = d.radius;
        s.halfSegment = d.halfSegment;
        s.axis = d.axis;
        return s;
    }

    // The colliders a Bullet object stands for, as built.
    const int* collidersOf(const btCollisionObject* o, int& count, int& single) const {
        if (o->getUserIndex2() == kColliderObject) {
            single = o->getUserIndex();
            count = 1;
            return &single;
        }
        const BodySlot& b = bodies[size_t(o->getUserIndex())];
        count = int(b.solids.size());
        return b.solids.data();
    }

    const ShapeOverlap::Shape& cachedShape(int slot) {
        if (shapePass.size() < colliders.size()) {
            shapePass.resize(colliders.size(), 0);
            shapeCache.resize(colliders.size());
        }
        if (shapePass[size_t(slot)] != gatherPass) {
            shapeCache[size_t(slot)] = shapeOf(slot);
            shapePass[size_t(slot)] = gatherPass;
        }
        return shapeCache[size_t(slot)];
    }

    // The exact overlap test of a trigger pair, skipped while neither collider has moved or
    // changed since the pair was last tested.
    bool overlaps(int c0, int c1) {
        const ColliderSlot& s0 = colliders[size_t(c0)];
        const ColliderSlot& s1 = colliders[size_t(c1)];
        const unsigned v0 = s0.transform->version(), v1 = s1.transform->version();
        OverlapMemo& m = overlapMemo[(uint64_t(s0.serial) << 32) | s1.serial];
        if (m.pass == 0 || m.version0 != v0 || m.version1 != v1 || m.stamp0 != s0.shapeStamp ||
            m.stamp1 != s1.shapeStamp) {
            m.version0 = v0;
            m.version1 = v1;
            m.stamp0 = s0.shapeStamp;
            m.stamp1 = s1.shapeStamp;
            m.overlap = ShapeOverlap::Overlap(cachedShape(c0), cachedShape(c1), kTriggerDepth);
        }
        m.pass = gatherPass;
        return m.overlap;
    }

    void gather() {
        trigCurr.clear();
        solidCurr.clear();
        if (++gatherPass == 0) ++gatherPass;  // 0 marks a memo never tested
        // Trigger pairs: the broadphase's candidates, tested on the shapes where they stand now.
        for (const auto& [o0, o1] : triggerCandidates) {
            int n0 = 0, n1 = 0, s0 = -1, s1 = -1;
            const int* c0 = collidersOf(o0, n0, s0);
            const int* c1 = collidersOf(o1, n1, s1);
            for (int i = 0; i < n0; ++i)
                for (int j = 0; j < n1; ++j)
                    if (overlaps(c0[i], c1[j])) addPair(trigCurr, c0[i], c1[j], btVector3(0, 0, 0));
        }
        triggerCandidates.clear();
        // Pairs the broadphase no longer offers are forgotten.
        for (auto it = overlapMemo.begin(); it != overlapMemo.end();)
            it = it->second.pass == gatherPass ? std::next(it) : overlapMemo.erase(it);
        // Solid pairs: Bullet's contact points.
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const int points = m->getNumContacts();
            if (points == 0) continue;
            const btCollisionObject* o0 = m->getBody0();
            const btCollisionObject* o1 = m->getBody1();
            if (!o0->hasContactResponse() || !o1->hasContactResponse()) continue;
            const bool several = isCompound(o0) || isCompound(o1);
            for (int p = 0; p < points; ++p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                const int c0 = colliderOf(o0, pt.m_index0), c1 = colliderOf(o1, pt.m_index1);
                if (c0 < 0 || c1 < 0) continue;
                addPair(solidCurr, c0, c1, pt.getPositionWorldOnB());
                if (!several) break;
            }
        }
        sortUnique(trigCurr);
        sortUnique(solidCurr);
    }

    void diff(std::vector<Pair>& prev, std::vector<Pair>& curr, bool trigger) {
        size_t i = 0, j = 0;
        while (i < prev.size() || j < curr.size()) {
            if (j == curr.size() || (i < prev.size() && prev[i].key < curr[j].key)) {
                events.push_back({EventKind::Exit, trigger, prev[i++]});
            } else if (i == prev.size() || curr[j].key < prev[i].key) {
                events.push_back({EventKind::Enter, trigger, curr[j++]});
            } else {
                if (trigger) events.push_back({EventKind::Stay, trigger, curr[j]});
                ++i;
                ++j;
            }
        }
        prev.swap(curr);
    }

    // The objects told about a collider's contacts: its own, and its body's when that differs.
    void targetsOf(int slot, GameObject* out[2]) const {
        const ColliderSlot& s = colliders[size_t(slot)];
        out[0] = s.collider->gameObject();
        out[1] = nullptr;
        if (s.body >= 0) {
            GameObject* owner = bodies[size_t(s.body)].rb->gameObject();
            if (owner != out[0]) out[1] = owner;
        }
    }

    template <class Ok, class Call>
    void callComponents(GameObject* go, const Ok& ok, const Call& call) {
        // A copy of the list: handlers may add or remove components.
        const size_t start = scratch.size();
        for (const auto& c : go->components()) scratch.push_back(c.get());
        const size_t end = scratch.size();
        for (size_t k = start; k < end; ++k) {
            if (!ok()) break;
            Component* c = scratch[k];
            if (c->isActiveAndEnabled()) call(*c);
        }
        scratch.resize(start);
    }

    void dispatchTrigger(const Event& e) {
        const uint32_t sa = uint32_t(e.pair.key >> 32), sb = uint32_t(e.pair.key);
        const int a = e.pair.a, b = e.pair.b;
        // Handlers may switch the colliders over or destroy them: check before every call.
        auto ok = [&] {
            return live(a, sa) && live(b, sb) &&
                   (colliders[size_t(a)].collider->isTrigger() ||
                    colliders[size_t(b)].collider->isTrigger());
        };
        for (int side = 0; side < 2; ++side) {
            const int self = side == 0 ? a : b, other = side == 0 ? b : a;
            if (!ok()) return;
            GameObject* targets[2];
            targetsOf(self, targets);
            for (GameObject* go : targets) {
                if (!go) continue;
                callComponents(go, ok, [&](Component& c) {
                    Collider& oc = *colliders[size_t(other)].collider;
                    switch (e.kind) {
                        case EventKind::Enter:
                            c.OnTriggerEnter(oc);
                            break;
                        case EventKind::Stay:
                            c.OnTriggerStay(oc);
                            break;
                        case EventKind::Exit:
                            c.OnTriggerExit(oc);
                            break;
                    }
                });
            }
        }
    }

    void dispatchSolid(const Event& e) {
        const uint32_t sa = uint32_t(e.pair.key >> 32), sb = uint32_t(e.pair.key);
        const int a = e.pair.a, b = e.pair.b;
        auto ok = [&] {
            return live(a, sa) && live(b, sb) && !colliders[size_t(a)].collider->isTrigger() &&
                   !colliders[size_t(b)].collider->isTrigger();
        };
        for (int side = 0; side < 2; ++side) {
            const int self = side == 0 ? a : b, other = side == 0 ? b : a;
            if (!ok()) return;
            Collision col;
            col.collider = colliders[size_t(other)].collider;
            col.gameObject = col.collider->gameObject();
            const int ob = colliders[size_t(other)].body;
            col.rigidbody = ob >= 0 ? bodies[size_t(ob)].rb : nullptr;
            col.point = vec(e.pair.point);
            col.relativeVelocity = velocityOf(other) - velocityOf(self);
            GameObject* targets[2];
            targetsOf(self, targets);
            for (GameObject* go : targets) {
                if (!go) continue;
                callComponents(go, ok, [&](Component& c) {
                    if (e.kind == EventKind::Enter)
                        c.OnCollisionEnter(col);
                    else
                        c.OnCollisionExit(col);
                });
            }
        }
    }

    void contacts() {
        gather();
        events.clear();
        diff(trigPrev, trigCurr, true);
        diff(solidPrev, solidCurr, false);
        for (size_t k = 0; k < events.size(); ++k) {
            const Event e = events[k];
            if (e.trigger)
                dispatchTrigger(e);
            else
                dispatchSolid(e);
        }
    }

    void step(float dt) {
        sync();
        integrate(dt);
        world.stepSimulation(dt, 0, dt);
        settleKinematic();
        ++steps;
        pull();
        contacts();
    }

    // ---------------------------------------------------------------------- queries

    struct RayWalk final : btBroadphaseRayCallback {
        Impl* w = nullptr;
        const ShapeRaycast::Ray* ray = nullptr;
        unsigned mask = 0;
        bool withTriggers = true;
        int best = -1;
        ShapeRaycast::Hit bestHit;
        bool process(const btBroadphaseProxy* proxy) override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const int slot = o->getUserIndex();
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
            if (best >= 0 &&
                (h.distance > bestHit.distance ||
                 (h.distance == bestHit.distance && s.serial > w->colliders[size_t(best)].serial)))
                return;
            best = slot;
            bestHit = h;
        }
    };

    bool raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                 float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
        hit = RaycastHit{};
        if (!origin.isFinite() || !direction.isFinite() || std::isnan(maxDistance)) {
            Log::Warning(
                "Physics::Raycast(): the origin, direction or distance is not a number; "
                "nothing is hit");
            return false;
        }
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
        sync();
        world.updateAabbs();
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
        hit.point = {float(double(origin.x) + ray.dir[0] * t),
                     float(double(origin.y) + ray.dir[1] * t),
                     float(double(origin.z) + ray.dir[2] * t)};
        hit.normal = {float(walk.bestHit.normal[0]), float(walk.bestHit.normal[1]),
                      float(walk.bestHit.normal[2])};
        return true;
    }
};

// ------------------------------------------------------------------------------- the world

PhysicsWorld::PhysicsWorld(Scene&) : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0.0f)) return;
    impl_->step(dt);
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return impl_->raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

void PhysicsWorld::PrepareForTeardown() {
    impl_->prepareForTeardown();
}

Vector3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    if (!g.isFinite()) {
        Log::Warning("Physics::SetGravity(): the gravity is not a number; it stays as it was");
        return;
    }
    impl_->gravity = g;
    for (auto& b : impl_->bodies)
        if (b.body && !b.kinematic) b.body->activate(true);
}

int& PhysicsWorld::handle(Collider& c) {
    return c.handle_;
}
int& PhysicsWorld::handle(Rigidbody& rb) {
    return rb.handle_;
}
int& PhysicsWorld::handle(HingeJoint& j) {
    return j.handle_;
}
int PhysicsWorld::handleOf(const Collider& c) {
    return c.handle_;
}
int PhysicsWorld::handleOf(const Rigidbody& rb) {
    return rb.handle_;
}
Vector3& PhysicsWorld::waitingVelocity(Rigidbody& rb, bool angular) {
    return angular ? rb.angularVelocity_ : rb.velocity_;
}

// --------------------------------------------------------------------------- colliders

void PhysicsWorld::addCollider(Collider& c) {
    if (c.handle_ >= 0) return;
    Impl& w = *impl_;
    const int i = Impl::alloc(w.colliders, w.freeColliders);
    Impl::ColliderSlot& s = w.colliders[size_t(i)];
    s = Impl::ColliderSlot{};
    s.collider = &c;
    s.transform = c.transform();
    s.box = dynamic_cast<const BoxCollider*>(&c);
    s.kind = kindOf(c);
    s.serial = w.nextSerial++;
    c.handle_ = i;
    s.parent = c.transform()->parent();
    const int body = w.findBody(c);
    if (body >= 0) w.attachTo(i, body);
    w.markCollider(i);
}

void PhysicsWorld::removeCollider(Collider& c) {
    const int i = c.handle_;
    if (i < 0) return;
    Impl& w = *impl_;
    c.handle_ = -1;
    Impl::ColliderSlot& s = w.colliders[size_t(i)];
    w.dropObject(s);
    if (s.body >= 0) {
        auto& list = w.bodies[size_t(s.body)].colliders;
        list.erase(std::remove(list.begin(), list.end(), i), list.end());
        w.markBody(s.body);  // its shape loses the collider at the next sync
    }
    s = Impl::ColliderSlot{};
    w.freeColliders.push_back(i);
    w.followersDirty = true;
}

void PhysicsWorld::colliderChanged(Collider& c) {
    const int i = c.handle_;
    if (i < 0) return;
    Impl& w = *impl_;
    ++w.colliders[size_t(i)].shapeStamp;
    w.markCollider(i);
    if (const int b = w.colliders[size_t(i)].body; b >= 0) w.markBody(b);
}

Rigidbody* PhysicsWorld::attachedBody(const Collider& c) const {
    if (c.handle_ < 0) return nullptr;
    const int b = impl_->colliders[size_t(c.handle_)].body;
    return b >= 0 ? impl_->bodies[size_t(b)].rb : nullptr;
}

// ------------------------------------------------------------------------------ bodies

void PhysicsWorld::addBody(Rigidbody& rb) {
    if (rb.handle_ >= 0) return;
    Impl& w = *impl_;
    if (w.registeredBody(*rb.gameObject()) >= 0) {
        Log::Warning("Rigidbody::OnEnable(): \"" + rb.gameObject()->name +
                     "\" already has a rigid body; this one stays out of the physics world");
        return;
    }
    const int i = Impl::alloc(w.bodies, w.freeBodies);
    Impl::BodySlot& b = w.bodies[size_t(i)];
    b = Impl::BodySlot{};
    b.rb = &rb;
    b.transform = rb.transform();
    b.serial = w.nextSerial++;
    rb.handle_ = i;
    w.markBody(i);
    // Colliders below it that have no nearer body now belong to it.
    for (Collider* c : rb.gameObject()->GetComponentsInChildren<Collider>(false))
        if (c->handle_ >= 0) w.reattach(c->handle_);
    for (size_t j = 0; j < w.joints.size(); ++j)
        if (w.joints[j].joint && !w.joints[j].constraint) w.markJoint(int(j));
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
    const int i = rb.handle_;
    if (i < 0) return;
    Impl& w = *impl_;
    rb.handle_ = -1;
    w.releaseJointsOf(i);
    Impl::BodySlot& b = w.bodies[size_t(i)];
    if (b.body && b.body->isInWorld()) {
        w.wakeAround(*b.body);
        w.world.removeRigidBody(b.body.get());
    }
    const std::vector<int> attached = std::move(b.colliders);
    b.colliders.clear();
    for (int c : attached) {
        w.colliders[size_t(c)].body = -1;
        w.markCollider(c);
        w.reattach(c);
    }
    w.bodies[size_t(i)] = Impl::BodySlot{};
    w.freeBodies.push_back(i);
    w.followersDirty = true;
    w.pullOrderDirty = true;
    rb.velocity_ = rb.angularVelocity_ = Vector3::zero();
}

void PhysicsWorld::bodyChanged(Rigidbody& rb, bool kinematicSwitched) {
    if (rb.handle_ < 0) return;
    Impl::BodySlot& b = impl_->bodies[size_t(rb.handle_)];
    if (kinematicSwitched) {
        // Handed over where it stands, at rest.
        if (b.body) {
            b.body->setLinearVelocity(btVector3(0, 0, 0));
            b.body->setAngularVelocity(btVector3(0, 0, 0));
        }
        b.pending = false;
        b.force = b.accel = b.dv = b.torque = b.angAccel = b.torqueImpulse = b.dw =
            btVector3(0, 0, 0);
    }
    impl_->markBody(rb.handle_);
}

void PhysicsWorld::bodyConstraintsChanged(Rigidbody& rb) {
    if (rb.handle_ < 0) return;
    Impl::BodySlot& b = impl_->bodies[size_t(rb.handle_)];
    if (b.body) impl_->applyConstraints(b);
}

Vector3 PhysicsWorld::bodyVelocity(const Rigidbody& rb, bool angular) const {
    const Impl::BodySlot& b = impl_->bodies[size_t(rb.handle_)];
    if (!b.body) return angular ? rb.angularVelocity_ : rb.velocity_;
    return vec(angular ? b.body->getAngularVelocity() : b.body->getLinearVelocity());
}

void PhysicsWorld::setBodyVelocity(Rigidbody& rb, const Vector3& v, bool angular) {
    Impl::BodySlot& b = impl_->bodies[size_t(rb.handle_)];
    if (!b.body) {
        (angular ? rb.angularVelocity_ : rb.velocity_) = v;
        return;
    }
    if (angular)
        b.body->setAngularVelocity(bt(v) * b.body->getAngularFactor());
    else
        b.body->setLinearVelocity(bt(v) * b.body->getLinearFactor());
    if (!b.kinematic) b.body->activate(true);
}

void PhysicsWorld::addBodyForce(Rigidbody& rb, const Vector3& f, ForceMode mode, bool torque) {
    Impl::BodySlot& b = impl_->bodies[size_t(rb.handle_)];
    const btVector3 v = bt(f);
    if (!torque) {
        switch (mode) {
            case ForceMode::Force:
                b.force += v;
                break;
            case ForceMode::Impulse:
                b.dv += v / rb.mass();
                break;
            case ForceMode::Acceleration:
                b.accel += v;
                break;
            case ForceMode::VelocityChange:
                b.dv += v;
                break;
        }
    } else {
        switch (mode) {
            case ForceMode::Force:
                b.torque += v;
                break;
            case ForceMode::Impulse:
                b.torqueImpulse += v;
                break;
            case ForceMode::Acceleration:
                b.angAccel += v;
                break;
            case ForceMode::VelocityChange:
                b.dw += v;
                break;
        }
    }
    b.pending = true;
}

bool PhysicsWorld::bodySleeping(const Rigidbody& rb) const {
    const Impl::BodySlot& b = impl_->bodies[size_t(rb.handle_)];
    return b.body && !b.kinematic && b.body->getActivationState() == ISLAND_SLEEPING;
}

// ------------------------------------------------------------------------------ joints

void PhysicsWorld::addJoint(HingeJoint& j) {
    if (j.handle_ >= 0) return;
    Impl& w = *impl_;
    const int i = Impl::alloc(w.joints, w.freeJoints);
    w.joints[size_t(i)] = Impl::JointSlot{};
    w.joints[size_t(i)].joint = &j;
    j.handle_ = i;
    w.markJoint(i);
}

void PhysicsWorld::removeJoint(HingeJoint& j) {
    const int i = j.handle_;
    if (i < 0) return;
    j.handle_ = -1;
    impl_->dropConstraint(impl_->joints[size_t(i)]);
    impl_->joints[size_t(i)] = Impl::JointSlot{};
    impl_->freeJoints.push_back(i);
}

}  // namespace engine
