// Building Bullet's bodies, colliders and joints from the components, when they enter or change.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/io/Log.h"
#include "engine/physics/BulletConversions.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// A body is made again whenever its colliders, its kinematic switch or its mass change.
void PhysicsWorld::Impl::rebuildBody(int i) {
    BodySlot& b = bodies[size_t(i)];
    b.dirty = false;
    const Transform& t = *b.rb->transform();
    releaseJointsOf(i);
    detachBody(i);
    const btTransform objPose = poseOf(t);
    collectSolids(b, objPose);
    btVector3 inertia(0, 0, 0);
    btCollisionShape* shape = bodyShape(b, inertia);
    enterBody(i, *shape, inertia, objPose);

    // Triggers riding on it keep their place relative to the new frame.
    for (int c : b.colliders) {
        ColliderSlot& s = colliders[size_t(c)];
        if (s.object) s.localInBody = b.principalInv * s.localObj;
    }
    b.depth = 0;
    for (const Transform* p = t.parent(); p; p = p->parent())
        if (registeredBody(*p->gameObject()) >= 0) ++b.depth;
    if (!b.kinematic) enterMoving(i);
}

// A new Bullet body, taking over the velocities set before it entered, or the old one out of the
// world; either way without a shape.
void PhysicsWorld::Impl::detachBody(int i) {
    BodySlot& b = bodies[size_t(i)];
    Rigidbody& rb = *b.rb;
    leaveMoving(i);
    // A resting body is made again as any other (it is out of Bullet's list of moved bodies,
    // which removing it from the world does not mind).
    b.resting = false;
    b.quiet = 0;
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo ci(1, nullptr, &emptyShape, btVector3(1, 1, 1));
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
}

// The body's solid colliders, each with its shape and its place relative to the body's object.
void PhysicsWorld::Impl::collectSolids(BodySlot& b, const btTransform& objPose) {
    const Transform& t = *b.rb->transform();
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
}

// Nothing, its one collider's shape, or a compound of them about the centre of mass; with the
// inertia of the body's mass.
btCollisionShape* PhysicsWorld::Impl::bodyShape(BodySlot& b, btVector3& inertia) {
    const btScalar mass = b.rb->mass();
    btCollisionShape* shape = &emptyShape;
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
            masses.push_back(total > 0 ? btScalar(mass * volumes[k] / total) : mass / btScalar(n));
        b.compound->calculatePrincipalAxisTransform(masses.data(), b.principal, inertia);
        const btTransform inv = b.principal.inverse();
        for (size_t k = 0; k < n; ++k)
            b.compound->updateChildTransform(int(k), inv * locals[k], k + 1 == n);
        shape = b.compound.get();
        b.compoundShape = true;
    }
    b.principalInv = b.principal.inverse();
    return shape;
}

// The body's kind, mass and pose, then into the world.
void PhysicsWorld::Impl::enterBody(int i, btCollisionShape& shape, const btVector3& inertia,
                                   const btTransform& objPose) {
    BodySlot& b = bodies[size_t(i)];
    const Rigidbody& rb = *b.rb;
    const btScalar mass = rb.mass();
    const bool kinematic = rb.isKinematic();
    btRigidBody& body = *b.body;
    body.setCollisionShape(&shape);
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
        b.inertia = inertia;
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
    b.version = rb.transform()->version();
}

void PhysicsWorld::Impl::applyConstraints(BodySlot& b) {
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

void PhysicsWorld::Impl::rebuildCollider(int i) {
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
    if (s.body >= 0) listFollower(i);
}

void PhysicsWorld::Impl::rebuildJoint(int i) {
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

void PhysicsWorld::Impl::processDirty() {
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
}

}  // namespace engine
