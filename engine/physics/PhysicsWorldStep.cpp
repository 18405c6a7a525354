// One fixed step: the scene graph pushed to Bullet, forces, gravity and drag, Bullet's step, the
// kinematic bodies put to sleep, and the simulated bodies pulled back into their transforms.
#include <algorithm>

#include "engine/physics/BulletConversions.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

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
    for (int i : followers) {
        ColliderSlot& s = colliders[size_t(i)];
        if (s.body < 0 || !s.object || !bodies[size_t(s.body)].body) continue;
        s.object->setWorldTransform(bodies[size_t(s.body)].body->getWorldTransform() *
                                    s.localInBody);
    }
}

void PhysicsWorld::Impl::syncBodies() {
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
}

void PhysicsWorld::Impl::syncColliders() {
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
}

// External forces, gravity and drag, applied before Bullet solves the contacts, so that a
// body's velocity is (v + a dt) * max(0, 1 - drag dt) going into the solver.
void PhysicsWorld::Impl::integrate(btScalar dt) {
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

// Simulated bodies back into their transforms, parents first.
void PhysicsWorld::Impl::pull() {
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
        const btTransform obj =
            b.compoundShape ? body.getWorldTransform() * b.principalInv : body.getWorldTransform();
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

}  // namespace engine
