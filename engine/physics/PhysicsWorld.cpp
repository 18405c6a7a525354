/*
 * Registers colliders, bodies and hinge joints with the Bullet world behind a scene, and passes
 * steps and ray casts on to Impl. A registered component holds the index of its slot as its
 * handle, and -1 means not registered. Adding or changing a component mostly marks its slot dirty;
 * Impl::processDirty later builds bodies first, then colliders, then joints. Velocities and forces
 * may therefore arrive before a Bullet body exists: velocities wait in the Rigidbody, forces in
 * its slot.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/io/Log.h"
#include "engine/physics/BulletConversions.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

PhysicsWorld::PhysicsWorld(Scene&) : impl_(std::make_unique<Impl>()) {}

// Defined here because Impl is incomplete in the header and unique_ptr needs the full type to
// delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) {
    // Written as a negation so that a NaN step is turned away along with zero and negative ones.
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
    for (size_t i = 0; i < impl_->bodies.size(); ++i) {
        Impl::BodySlot& b = impl_->bodies[i];
        // Free slots and bodies not built yet have no Bullet body, and gravity does not move
        // kinematic ones. The others are woken, as a body at rest would not answer to the new
        // gravity.
        if (!b.body || b.kinematic) continue;
        impl_->wake(int(i));
        b.body->activate(true);
    }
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
// The velocity a body was given before its Bullet body existed. Impl::detachBody hands it over
// when it creates that body and then zeroes it here.
Vector3& PhysicsWorld::waitingVelocity(Rigidbody& rb, bool angular) {
    return angular ? rb.angularVelocity_ : rb.velocity_;
}
int& PhysicsWorld::physicsUsers(Transform& t) {
    return t.physicsUsers_;
}
bool& PhysicsWorld::physicsListed(Transform& t) {
    return t.physicsListed_;
}
bool PhysicsWorld::wantsTriggerStay(const Component& c) {
    return (c.wants_ & Component::kTriggerStay) != 0;
}

void PhysicsWorld::transformMoved(Transform& t) {
    impl_->transformMoved(t);
}

// --------------------------------------------------------------------------- colliders

void PhysicsWorld::addCollider(Collider& c) {
    if (c.handle_ >= 0) return;
    Impl& w = *impl_;
    const int i = Impl::alloc(w.colliders, w.freeColliders);
    Impl::ColliderSlot& s = w.colliders[size_t(i)];
    // The slot may be a reused one, so whatever its last owner left is cleared.
    s = Impl::ColliderSlot{};
    s.collider = &c;
    s.transform = c.transform();
    s.box = c.as<BoxCollider>();
    s.kind = kindOf(c);
    // Slot numbers are reused and say nothing about age; the serial keeps the order of
    // registration.
    s.serial = w.nextSerial++;
    c.handle_ = i;
    ++physicsUsers(*c.transform());
    s.parent = c.transform()->parent();
    const int body = w.findBody(c);
    if (body >= 0) w.attachTo(i, body);
    // No shape is made yet; the mark leaves that to processDirty.
    w.markCollider(i);
}

void PhysicsWorld::removeCollider(Collider& c) {
    const int i = c.handle_;
    if (i < 0) return;
    Impl& w = *impl_;
    c.handle_ = -1;
    --physicsUsers(*c.transform());
    // Its listed move, if any, may have been the only one of this transform.
    physicsListed(*c.transform()) = false;
    Impl::ColliderSlot& s = w.colliders[size_t(i)];
    // Must come before the slot is cleared, which destroys the collision object and its shape.
    w.dropObject(s);
    if (s.body >= 0) {
        auto& list = w.bodies[size_t(s.body)].colliders;
        list.erase(std::remove(list.begin(), list.end(), i), list.end());
        w.markBody(s.body);  // its shape loses the collider at the next sync
    }
    s = Impl::ColliderSlot{};
    w.freeColliders.push_back(i);
}

void PhysicsWorld::colliderChanged(Collider& c) {
    const int i = c.handle_;
    if (i < 0) return;
    Impl& w = *impl_;
    ++w.colliders[size_t(i)].shapeStamp;
    w.markCollider(i);
    // A solid on a body is part of that body's shape, while a trigger has an object of its own.
    // Switching between the two changes both, so the body is rebuilt as well as the collider.
    if (const int b = w.colliders[size_t(i)].body; b >= 0) w.markBody(b);
}

Rigidbody* PhysicsWorld::attachedBody(const Collider& c) const {
    // A collider outside the world, such as a disabled one, has no attached body.
    if (c.handle_ < 0) return nullptr;
    const int b = impl_->colliders[size_t(c.handle_)].body;
    return b >= 0 ? impl_->bodies[size_t(b)].rb : nullptr;
}

// ------------------------------------------------------------------------------ bodies

void PhysicsWorld::addBody(Rigidbody& rb) {
    if (rb.handle_ >= 0) return;
    Impl& w = *impl_;
    // One body per object: the second keeps handle -1, so later calls that check the handle ignore
    // it.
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
    ++physicsUsers(*rb.transform());
    w.markBody(i);
    // Colliders below it that have no nearer body now belong to it.
    for (Collider* c : rb.gameObject()->GetComponentsInChildren<Collider>(false))
        if (c->handle_ >= 0) w.reattach(c->handle_);
    // Joints without a constraint may have been waiting for this body, as when the joint was
    // enabled before its Rigidbody. They are tried again after the bodies are built.
    for (size_t j = 0; j < w.joints.size(); ++j)
        if (w.joints[j].joint && !w.joints[j].constraint) w.markJoint(int(j));
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
    const int i = rb.handle_;
    if (i < 0) return;
    Impl& w = *impl_;
    rb.handle_ = -1;
    --physicsUsers(*rb.transform());
    physicsListed(*rb.transform()) = false;
    // Constraints refer to the Bullet body directly, so they go before it is destroyed.
    w.releaseJointsOf(i);
    w.leaveMoving(i);
    Impl::BodySlot& b = w.bodies[size_t(i)];
    if (b.body && b.body->isInWorld()) {
        // Wakes the neighbours while the body is still in the world; a body resting on it would
        // otherwise stay where it is with nothing beneath.
        w.wakeAround(*b.body);
        w.world.removeRigidBody(b.body.get());
    }
    // The list is taken out first because reattaching changes which body a collider belongs to.
    const std::vector<int> attached = std::move(b.colliders);
    b.colliders.clear();
    for (int c : attached) {
        w.colliders[size_t(c)].body = -1;
        // A solid that was part of this body's shape has no collision object of its own; if it
        // ends up static, the rebuild makes one.
        w.markCollider(c);
        w.reattach(c);
    }
    w.bodies[size_t(i)] = Impl::BodySlot{};
    w.freeBodies.push_back(i);
    // A body enabled again starts at rest, and a velocity still waiting is dropped too.
    rb.velocity_ = rb.angularVelocity_ = Vector3::zero();
}

void PhysicsWorld::bodyChanged(Rigidbody& rb, bool kinematicSwitched) {
    if (rb.handle_ < 0) return;
    Impl::BodySlot& b = impl_->bodies[size_t(rb.handle_)];
    // A change of mass skips this, so the body keeps its velocity and its pending forces through
    // the rebuild.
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
    // Without a Bullet body there is nothing to do, as enterBody applies the constraints when it
    // is built.
    if (!b.body) return;
    impl_->wake(rb.handle_);
    impl_->applyConstraints(b);
}

void PhysicsWorld::bodySettingsChanged(Rigidbody& rb) {
    // Waking is enough: enterBody sets Bullet's own damping and gravity to zero, so there is no
    // copy of these settings to refresh.
    if (rb.handle_ >= 0 && impl_->bodies[size_t(rb.handle_)].body) impl_->wake(rb.handle_);
}

Vector3 PhysicsWorld::bodyVelocity(const Rigidbody& rb, bool angular) const {
    // The handle is used unchecked here and in the next methods that index by it without a test,
    // so the caller must pass a registered body.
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
    if (!b.kinematic) impl_->wake(rb.handle_);
    // The factors are 0 on frozen axes and 1 elsewhere: with FreezePositionY set, (1, 5, 0)
    // becomes (1, 0, 0).
    if (angular)
        b.body->setAngularVelocity(bt(v) * b.body->getAngularFactor());
    else
        b.body->setLinearVelocity(bt(v) * b.body->getLinearFactor());
    if (!b.kinematic) b.body->activate(true);
}

// Adds to sums in the slot and touches no Bullet velocity, so several calls before a step add up.
// This also works before the Bullet body exists.
void PhysicsWorld::addBodyForce(Rigidbody& rb, const Vector3& f, ForceMode mode, bool torque) {
    Impl::BodySlot& b = impl_->bodies[size_t(rb.handle_)];
    if (b.body) impl_->wake(rb.handle_);
    const btVector3 v = bt(f);
    if (!torque) {
        switch (mode) {
            case ForceMode::Force:
                b.force += v;
                break;
            case ForceMode::Impulse:
                // Turned into a velocity change at once with the present mass: an impulse of 10 on
                // mass 2 adds 5. A later change of mass does not alter it.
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
                // Kept apart from dw, since the turn it gives depends on the body's inertia and
                // not on its mass alone.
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
    // Kinematic bodies and those not built yet count as awake.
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
    // The constraint needs its bodies built, so it is left to processDirty, which comes to joints
    // last.
    w.markJoint(i);
}

void PhysicsWorld::removeJoint(HingeJoint& j) {
    const int i = j.handle_;
    if (i < 0) return;
    j.handle_ = -1;
    // Takes the constraint out while the slot still holds it; clearing the slot destroys it.
    impl_->dropConstraint(impl_->joints[size_t(i)]);
    impl_->joints[size_t(i)] = Impl::JointSlot{};
    impl_->freeJoints.push_back(i);
}

}  // namespace engine
