// One fixed step: the scene graph pushed to Bullet, forces, gravity and drag, Bullet's step, the
// kinematic bodies put to sleep, and the simulated bodies pulled back into their transforms; and
// the bodies that come to rest under their drag taken out of the solver until woken.
#include <algorithm>

#include "engine/physics/BulletConversions.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
// A body its drag stops at every step rests once the solver has left it slower than this for
// kRestSteps steps in a row: a few millimetres a step, the jostle of a settling pile.
constexpr btScalar kRestSpeed = btScalar(0.3);  // metres a second
constexpr btScalar kRestSpin = btScalar(0.3);   // radians a second
constexpr int kRestSteps = 3;
}  // namespace

void PhysicsWorld::Impl::step(float dt) {
    sync();
    integrate(dt);
    world.stepSimulation(dt, 0, dt);
    settleKinematic();
    ++steps;
    pull();
    contacts();
}

// Brings Bullet up to the scene graph: bodies and colliders moved by game code, then
// everything added or changed since the last step.
void PhysicsWorld::Impl::sync() {
    syncBodies();
    syncColliders();
    processDirty();
    // A body that is asleep has not moved since it was last awake.
    for (int i : followers) {
        ColliderSlot& s = colliders[size_t(i)];
        if (s.body < 0 || !s.object) continue;
        const btRigidBody* body = bodies[size_t(s.body)].body.get();
        if (body && body->isActive())
            s.object->setWorldTransform(body->getWorldTransform() * s.localInBody);
    }
}

// The moved bodies and colliders are taken in the order of their slots, as rebuilds they ask
// for enter Bullet in that order.
void PhysicsWorld::Impl::syncBodies() {
    std::sort(movedBodies.begin(), movedBodies.end());
    for (const int i : movedBodies) {
        BodySlot& b = bodies[size_t(i)];
        b.listed = false;
        if (!b.rb) continue;
        PhysicsWorld::physicsListed(*b.transform) = false;
        if (b.dirty || !b.body) continue;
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
            wake(i);
            b.body->setInterpolationWorldTransform(pose);
            b.body->activate(true);
        }
    }
    movedBodies.clear();
}

void PhysicsWorld::Impl::syncColliders() {
    std::sort(movedColliders.begin(), movedColliders.end());
    for (const int i : movedColliders) {
        ColliderSlot& s = colliders[size_t(i)];
        s.listed = false;
        if (!s.collider) continue;
        PhysicsWorld::physicsListed(*s.collider->transform()) = false;
        if (s.dirty) continue;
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
    movedColliders.clear();
}

// External forces, gravity and drag, applied before Bullet solves the contacts, so that a
// body's velocity is (v + a dt) * max(0, 1 - drag dt) going into the solver.
void PhysicsWorld::Impl::integrate(btScalar dt) {
    stepSeconds = dt;
    const btVector3 g = bt(gravity);
    for (const int i : moving) {
        BodySlot& b = bodies[size_t(i)];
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
void PhysicsWorld::Impl::wakeKinematic(int i) {
    BodySlot& b = bodies[size_t(i)];
    b.movedStep = steps;
    if (b.body->getActivationState() == ACTIVE_TAG) return;
    b.body->forceActivationState(ACTIVE_TAG);
    awakeKinematic.push_back(i);
}

void PhysicsWorld::Impl::settleKinematic() {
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

// Simulated bodies back into their transforms, parents first. Their transforms do not list
// themselves as moved meanwhile: nothing but Bullet moved them.
void PhysicsWorld::Impl::pull() {
    pulled.clear();
    for (const int i : moving) {
        BodySlot& b = bodies[size_t(i)];
        if (!b.body->isActive()) continue;
        btRigidBody& body = *b.body;
        const bool held = (b.rb->constraints() & FreezeRotation) == FreezeRotation;
        if (held) {
            body.getWorldTransform().setBasis(b.heldBasis);
            body.getInterpolationWorldTransform().setBasis(b.heldBasis);
            body.setAngularVelocity(btVector3(0, 0, 0));
        }
        Transform& t = *b.transform;
        const btTransform obj =
            b.compoundShape ? body.getWorldTransform() * b.principalInv : body.getWorldTransform();
        PhysicsWorld::physicsListed(t) = true;
        if (held)
            t.SetPosition(vec(obj.getOrigin()));
        else
            t.SetPositionAndRotation(vec(obj.getOrigin()), quat(obj.getRotation()));
        pulled.push_back(i);
    }
    // Taken over only now: a parent pulled after its child moves the child too.
    for (int i : pulled) {
        BodySlot& b = bodies[size_t(i)];
        PhysicsWorld::physicsListed(*b.transform) = false;
        b.version = b.transform->version();
        for (int c : b.colliders)
            colliders[size_t(c)].version = colliders[size_t(c)].transform->version();
    }
}

}  // namespace engine

namespace engine {

bool PhysicsWorld::Impl::stoppedByDrag(const BodySlot& b) const {
    return b.rb->drag() * stepSeconds >= 1;
}

// After the step's contacts are known: the bodies that kept still long enough leave the solver.
void PhysicsWorld::Impl::settleResting() {
    settled.clear();
    for (const int i : moving) {
        BodySlot& b = bodies[size_t(i)];
        const btRigidBody& body = *b.body;
        bool still = stoppedByDrag(b) && !b.pending && b.disturbed != steps &&
                     body.getLinearVelocity().length2() < kRestSpeed * kRestSpeed &&
                     body.getAngularVelocity().length2() < kRestSpin * kRestSpin;
        // A joint would hold on to a static body as to a wall.
        for (const JointSlot& j : joints)
            if (j.joint && (j.bodyA == i || j.bodyB == i)) still = false;
        b.quiet = still ? b.quiet + 1 : 0;
        if (b.quiet >= kRestSteps) settled.push_back(i);
    }
    for (const int i : settled) rest(i);
}

// Static for Bullet, where it stands: no island, no solver, no integration, and it stays in the
// broadphase, so that bodies still moving meet it as a fixed body.
void PhysicsWorld::Impl::rest(int i) {
    BodySlot& b = bodies[size_t(i)];
    btRigidBody& body = *b.body;
    leaveMoving(i);
    b.resting = true;
    b.quiet = 0;
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setMassProps(0, btVector3(0, 0, 0));
    body.updateInertiaTensor();
    world.setMoved(body, false);
    body.forceActivationState(ISLAND_SLEEPING);
    b.impactVelocity.setZero();
}

void PhysicsWorld::Impl::wake(int i) {
    BodySlot& b = bodies[size_t(i)];
    if (!b.resting) return;
    btRigidBody& body = *b.body;
    b.resting = false;
    body.setMassProps(b.rb->mass(), b.inertia);
    body.updateInertiaTensor();
    world.setMoved(body, true);
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0);
    enterMoving(i);
}

void PhysicsWorld::Impl::touched(const btCollisionObject& o, const btCollisionObject& other) {
    if (o.getUserIndex2() != kBodyObject || other.getUserIndex2() != kBodyObject) return;
    const int i = o.getUserIndex();
    BodySlot& b = bodies[size_t(i)];
    if (b.kinematic || !(b.resting || stoppedByDrag(b))) return;
    const BodySlot& m = bodies[size_t(other.getUserIndex())];
    // Moves by itself: a kinematic body moved this step, or a simulated one that its drag lets
    // go and that came into this step faster than Bullet's own measure of a body at rest.
    const btScalar still = m.body->getLinearSleepingThreshold();
    const bool mover = m.kinematic ? other.getActivationState() == ACTIVE_TAG
                                   : !m.resting && other.isActive() && !stoppedByDrag(m) &&
                                         m.impactVelocity.length2() > still * still;
    if (!mover) return;
    if (b.resting)
        wake(i);
    else
        b.disturbed = steps;
}

}  // namespace engine
