#pragma once

// The physics world's state, shared by its sources, one concept each, with the tests of each in
// tests/engine/physics:
//   PhysicsWorld.cpp          the public class, and colliders, bodies and joints coming and going
//   PhysicsWorldSlots.cpp     the slots, the broadphase filter, attaching colliders to bodies
//   PhysicsWorldBuild.cpp     building Bullet's bodies, colliders and joints from the components
//                             (BodyTest, ColliderTest, HingeJointTest)
//   PhysicsWorldStep.cpp      the step: pushing the scene to Bullet, forces, pulling bodies back,
//                             resting bodies (BodyTest, PileTest, RestTest, StandingStillTest)
//   PhysicsWorldContacts.cpp  contact and trigger pairs, and their callbacks (ContactTest,
//                             TriggerTest)
//   PhysicsWorldQueries.cpp   ray casts (RaycastTest)
// with BulletConversions.h, ColliderShape (ColliderTest) and ZeroedAllocator beside them.
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeOverlap.h"
#include "engine/physics/ZeroedAllocator.h"

namespace engine {

class Component;
class GameObject;
class Transform;

struct PhysicsWorld::Impl {
    // What a Bullet collision object stands for (its user index 2); its user index is the slot.
    static constexpr int kColliderObject = 0;  // a static collider, or a trigger riding on a body
    static constexpr int kBodyObject = 1;      // a rigid body with its solid colliders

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
    static int maskOf(int category);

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
        bool listed = false;                   // in movedColliders
        int follower = -1;                     // its place in followers, or -1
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
        bool listed = false;     // in movedBodies
        bool moving = false;     // in moving
        bool resting = false;    // out of the solver: static in Bullet until woken
        int quiet = 0;           // steps in a row it has kept still under its drag
        uint64_t disturbed = 0;  // the last step something that moves touched it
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
        btVector3 inertia = btVector3(0, 0, 0);              // as built, to wake it with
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
        bool tested = false;
        bool overlap = false;
    };
    // The memos of a trigger pair of Bullet objects, one per pair of colliders they stand for,
    // kept in Bullet's pair where a solid pair keeps its collision algorithm: no look-up per
    // pair, and Bullet frees them when the broadphase lets the pair go.
    struct TriggerMemo final : btCollisionAlgorithm {
        explicit TriggerMemo(const btCollisionAlgorithmConstructionInfo& ci)
            : btCollisionAlgorithm(ci) {}
        // Never called: trigger pairs skip Bullet's narrowphase.
        void processCollision(const btCollisionObjectWrapper*, const btCollisionObjectWrapper*,
                              const btDispatcherInfo&, btManifoldResult*) override {}
        btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*,
                                       const btDispatcherInfo&, btManifoldResult*) override {
            return 1;
        }
        void getAllContactManifolds(btManifoldArray&) override {}
        std::vector<OverlapMemo> overlaps;
    };
    // Allocated from the dispatcher's pool of collision algorithms, whose blocks fit the largest.
    static_assert(sizeof(TriggerMemo) <= sizeof(btConvexConvexAlgorithm));
    struct TriggerCandidate {
        const btCollisionObject *o0, *o1;
        TriggerMemo* memo;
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
                if (!pair.m_algorithm) {
                    btCollisionAlgorithmConstructionInfo ci(&d, 0);
                    pair.m_algorithm =
                        new (d.allocateCollisionAlgorithm(sizeof(TriggerMemo))) TriggerMemo(ci);
                }
                static_cast<Dispatcher&>(d).w->triggerCandidates.push_back(
                    {o0, o1, static_cast<TriggerMemo*>(pair.m_algorithm)});
                return;
            }
            // What Bullet's own callback checks first, without the call: two objects at rest
            // keep the contacts they had.
            if (!o0->isActive() && !o1->isActive()) return;
            btCollisionDispatcher::defaultNearCallback(pair, d, info);
        }
    };

    // Bullet's world, which can take a body out of the list of bodies it moves and put it back
    // without the body leaving the broadphase (leaving it would search every pair).
    struct World final : btDiscreteDynamicsWorld {
        using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
        void setMoved(btRigidBody& body, bool moved) {
            btRigidBody* p = &body;
            if (moved)
                m_nonStaticRigidBodies.push_back(p);
            else
                m_nonStaticRigidBodies.remove(p);
        }
    };

    ZeroedAllocator allocator;  // first: the members below allocate through it
    btDefaultCollisionConfiguration config{poolSizes()};
    Dispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world{&dispatcher, &broadphase, &solver, &config};
    btEmptyShape emptyShape;
    Filter filter;
    Vector3 gravity{0.0f, -9.81f, 0.0f};

    std::vector<ColliderSlot> colliders;
    std::vector<BodySlot> bodies;
    std::vector<JointSlot> joints;
    std::vector<int> freeColliders, freeBodies, freeJoints;
    uint32_t nextSerial = 1;
    std::vector<int> dirtyColliders, dirtyBodies, dirtyJoints;
    // Bodies and colliders whose transforms moved since the last step, told by the transforms.
    std::vector<int> movedBodies, movedColliders;
    std::vector<int> followers;  // colliders with their own object riding on a body
    // The simulated bodies, parents before children (by depth, then slot).
    std::vector<int> moving;
    std::vector<int> pulled;
    std::vector<int> settled;  // bodies that go to rest this step
    std::vector<TriggerCandidate> triggerCandidates;
    std::vector<Pair> trigPrev, trigCurr, solidPrev, solidCurr;
    // Each collider's shape, worked out once per gather.
    std::vector<ShapeOverlap::Shape> shapeCache;
    std::vector<uint32_t> shapePass;
    uint32_t gatherPass = 0;
    uint64_t steps = 0;
    btScalar stepSeconds = 0;         // of the last step
    std::vector<int> awakeKinematic;  // kinematic bodies moved lately; settleKinematic sleeps them
    bool tearingDown = false;
    std::vector<Event> events;
    std::vector<Component*> scratch;
    // Scratch of a body rebuild.
    std::vector<btTransform> locals;
    std::vector<btScalar> masses;
    std::vector<double> volumes;

    // Bullet's pools of contact manifolds and collision algorithms, cleared for every world:
    // room for the most a level of the shipped set uses (1,442 manifolds); beyond, Bullet takes
    // memory from the heap.
    static btDefaultCollisionConstructionInfo poolSizes();

    Impl();
    ~Impl();
    void prepareForTeardown();

    // Slots and attachment (PhysicsWorldSlots.cpp).
    int ownerBody(const btCollisionObject* o) const;
    bool live(int slot, uint32_t serial) const;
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
    void markCollider(int i);
    void markBody(int i);
    void markJoint(int i);
    // A transform that carries bodies or colliders moved: they are looked at in the next sync.
    void transformMoved(const Transform& t);
    void listFollower(int slot);
    void unlistFollower(int slot);
    std::vector<int>::iterator movingPlace(int body);
    void enterMoving(int body);
    void leaveMoving(int body);
    // Wakes the bodies near a solid that goes away or moves, so that none sleeps on in the air.
    void wakeAround(const btCollisionObject& o);
    void dropObject(ColliderSlot& s);
    void dropConstraint(JointSlot& j);
    // Joints on or to a body that is being rebuilt or leaves are made again later.
    void releaseJointsOf(int body);
    // The nearest body in the world on the collider's object or above it.
    int findBody(const Collider& c) const;
    int registeredBody(const GameObject& go) const;
    void attachTo(int slot, int body);
    void reattach(int slot);

    // Building (PhysicsWorldBuild.cpp).
    void rebuildBody(int i);
    void detachBody(int i);
    void collectSolids(BodySlot& b, const btTransform& objPose);
    btCollisionShape* bodyShape(BodySlot& b, btVector3& inertia);
    void enterBody(int i, btCollisionShape& shape, const btVector3& inertia,
                   const btTransform& objPose);
    void applyConstraints(BodySlot& b);
    void rebuildCollider(int i);
    void rebuildJoint(int i);
    void processDirty();

    // The step (PhysicsWorldStep.cpp).
    void step(float dt);
    void sync();
    void syncBodies();
    void syncColliders();
    void integrate(btScalar dt);
    void wakeKinematic(int i);
    void settleKinematic();
    void pull();
    // Resting bodies (PhysicsWorldStep.cpp): a simulated body that its drag stops at every step
    // and that has kept still for a few steps leaves the solver, as a static body, until
    // something that moves by itself touches it or the world around it changes.
    bool stoppedByDrag(const BodySlot& b) const;
    void settleResting();
    void rest(int i);
    void wake(int i);
    // Contact between a body and `other` (any Bullet object): a body that moves by itself wakes
    // a resting one and keeps a still one from going to rest.
    void touched(const btCollisionObject& body, const btCollisionObject& other);

    // Contacts and triggers (PhysicsWorldContacts.cpp).
    void contacts();
    // The velocity a collider's body brought into this step's contacts.
    Vector3 velocityOf(int slot) const;
    int colliderOf(const btCollisionObject* o, int childIndex) const;
    bool isCompound(const btCollisionObject* o) const;
    void addPair(std::vector<Pair>& out, int c0, int c1, const btVector3& point);
    static void sortUnique(std::vector<Pair>& v);
    ShapeOverlap::Shape shapeOf(int slot) const;
    // The colliders a Bullet object stands for, as built.
    const int* collidersOf(const btCollisionObject* o, int& count, int& single) const;
    const ShapeOverlap::Shape& cachedShape(int slot);
    bool overlaps(int c0, int c1, OverlapMemo& m);
    void gather();
    void diff(std::vector<Pair>& prev, std::vector<Pair>& curr, bool trigger);
    // The objects told about a collider's contacts: its own, and its body's when that differs.
    void targetsOf(int slot, GameObject* out[2]) const;
    template <class Ok, class Call>
    void callComponents(GameObject* go, bool stay, const Ok& ok, const Call& call);
    void dispatchTrigger(const Event& e);
    void dispatchSolid(const Event& e);

    // Queries (PhysicsWorldQueries.cpp).
    struct RayWalk;
    bool raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                 float maxDistance, int layerMask, QueryTriggerInteraction triggers);
};

}  // namespace engine
