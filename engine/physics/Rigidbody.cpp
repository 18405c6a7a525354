/*
 * Holds a body's settings and velocities and passes each change on to the scene's PhysicsWorld. A
 * handle_ of zero or more means the body is in that world and calls go through to it; a negative
 * one means that only the fields here change. Setters store the new value before they notify the
 * world, because the notification hands over the body itself and not the value. OnEnable and
 * OnDisable add and remove the body, and the destructor removes one that still has a handle.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

std::string str(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

std::string name(const Component& c) {
    return c.gameObject() ? "\"" + c.gameObject()->name + "\"" : std::string("a body");
}

}  // namespace

// Copies the settings only. The velocities are not carried over and handle_ keeps its initialiser
// of -1, so the copy starts outside the world and its destructor cannot remove the body that
// belongs to the original.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Behaviour<Rigidbody>(o),
      mass_(o.mass_),
      isKinematic_(o.isKinematic_),
      useGravity_(o.useGravity_),
      drag_(o.drag_),
      angularDrag_(o.angularDrag_),
      constraints_(o.constraints_) {}

Rigidbody::~Rigidbody() {
    // A body can be destroyed with no scene, or in a scene without physics, so both are checked
    // before physics() is called.
    if (handle_ >= 0 && scene() && scene()->hasPhysics()) scene()->physics().removeBody(*this);
}

void Rigidbody::SetMass(float m) {
    // NaN compares false with everything, so m <= 0 alone would let it through; the isfinite test
    // stops it, and infinity as well.
    if (!std::isfinite(m) || m <= 0.0f) {
        Log::Warning("Rigidbody::SetMass(): mass " + str(m) + " of " + name(*this) +
                     " must be positive; the mass stays " + str(mass_));
        return;
    }
    if (m == mass_) return;
    mass_ = m;
    if (handle_ >= 0) scene()->physics().bodyChanged(*this, false);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    // Setting the same value again returns here, so it does not clear the velocities below.
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    velocity_ = angularVelocity_ = Vector3::zero();
    if (handle_ >= 0) scene()->physics().bodyChanged(*this, true);
}

void Rigidbody::SetUseGravity(bool gravity) {
    if (gravity == useGravity_) return;
    useGravity_ = gravity;
    if (handle_ >= 0) scene()->physics().bodySettingsChanged(*this);
}

void Rigidbody::SetDrag(float d) {
    if (!std::isfinite(d) || d < 0.0f) {
        Log::Warning("Rigidbody::SetDrag(): drag " + str(d) + " of " + name(*this) +
                     " must be zero or more; the drag stays " + str(drag_));
        return;
    }
    if (d == drag_) return;
    drag_ = d;
    if (handle_ >= 0) scene()->physics().bodySettingsChanged(*this);
}

void Rigidbody::SetAngularDrag(float d) {
    if (!std::isfinite(d) || d < 0.0f) {
        Log::Warning("Rigidbody::SetAngularDrag(): angular drag " + str(d) + " of " + name(*this) +
                     " must be zero or more; it stays " + str(angularDrag_));
        return;
    }
    if (d == angularDrag_) return;
    angularDrag_ = d;
    if (handle_ >= 0) scene()->physics().bodySettingsChanged(*this);
}

void Rigidbody::SetConstraints(unsigned c) {
    // FreezeAll covers bits 1 to 6, which is 126. Unlike the other setters this one carries on
    // after the warning: 131 (128 + 2 + 1) is cut down to 2, which is FreezePositionX.
    if (c & ~static_cast<unsigned>(FreezeAll)) {
        Log::Warning("Rigidbody::SetConstraints(): " + std::to_string(c) + " for " + name(*this) +
                     " holds bits that are no constraint; they are ignored");
        c &= FreezeAll;
    }
    if (c == constraints_) return;
    constraints_ = c;
    if (handle_ >= 0) scene()->physics().bodyConstraintsChanged(*this);
}

Vector3 Rigidbody::velocity() const {
    // The last argument picks the vector: false for linear, true for angular. The field is read
    // only while the body is outside the world.
    return handle_ >= 0 ? scene()->physics().bodyVelocity(*this, false) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (!v.isFinite()) {
        Log::Warning("Rigidbody::SetVelocity(): the velocity of " + name(*this) +
                     " is not a number; it is left as it was");
        return;
    }
    if (handle_ >= 0)
        scene()->physics().setBodyVelocity(*this, v, false);
    else
        velocity_ = v;
}

Vector3 Rigidbody::angularVelocity() const {
    return handle_ >= 0 ? scene()->physics().bodyVelocity(*this, true) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!w.isFinite()) {
        Log::Warning("Rigidbody::SetAngularVelocity(): the angular velocity of " + name(*this) +
                     " is not a number; it is left as it was");
        return;
    }
    if (handle_ >= 0)
        scene()->physics().setBodyVelocity(*this, w, true);
    else
        angularVelocity_ = w;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!force.isFinite()) {
        Log::Warning("Rigidbody::AddForce(): the force on " + name(*this) +
                     " is not a number; it is ignored");
        return;
    }
    // Unlike a velocity, a force is not stored for later: outside the world it is lost, with a
    // warning.
    if (handle_ < 0) {
        Log::Warning("Rigidbody::AddForce(): " + name(*this) +
                     " is not in the physics world (inactive object or disabled body); the "
                     "force is ignored");
        return;
    }
    // A kinematic body drops the force without a warning.
    if (!isKinematic_) scene()->physics().addBodyForce(*this, force, mode, false);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!torque.isFinite()) {
        Log::Warning("Rigidbody::AddTorque(): the torque on " + name(*this) +
                     " is not a number; it is ignored");
        return;
    }
    if (handle_ < 0) {
        Log::Warning("Rigidbody::AddTorque(): " + name(*this) +
                     " is not in the physics world (inactive object or disabled body); the "
                     "torque is ignored");
        return;
    }
    if (!isKinematic_) scene()->physics().addBodyForce(*this, torque, mode, true);
}

bool Rigidbody::IsSleeping() const {
    // The handle is tested first, so a body outside the world counts as awake and scene() is not
    // touched.
    return handle_ >= 0 && scene()->physics().bodySleeping(*this);
}

void Rigidbody::OnEnable() {
    scene()->physics().addBody(*this);
}

void Rigidbody::OnDisable() {
    if (handle_ >= 0) scene()->physics().removeBody(*this);
}

}  // namespace engine
