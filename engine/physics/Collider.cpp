/*
 * Holds the shape settings of colliders and tells the physics world when they change. The numeric
 * setters refuse or correct a bad value with a warning; an unchanged value ends the call, and a
 * new one is stored before shapeChanged() runs. A handle_ of zero or more is taken to mean that
 * the world holds the collider. OnEnable() adds it there and OnDisable() removes it, and outside
 * that time the setters change only the fields.
 */
#include "engine/physics/Collider.h"

#include <cmath>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

std::string str(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

std::string str(const Vector3& v) {
    std::ostringstream s;
    s << '(' << v.x << ", " << v.y << ", " << v.z << ')';
    return s.str();
}

// Empty when the component has no game object, so the warnings still read as sentences.
std::string who(const Component& c) {
    return c.gameObject() ? " on \"" + c.gameObject()->name + "\"" : std::string();
}

// A length of a shape: a negative one is taken by its size, a zero one is kept (the shape is flat
// or a point), a non-finite one is refused. Returns false when the value must not be used.
bool checkLength(const char* where, const Component& c, const char* what, float& v) {
    // Tested first because NaN fails both comparisons below and would otherwise be accepted.
    if (!std::isfinite(v)) {
        Log::Warning(std::string(where) + ": " + what + " " + str(v) + who(c) +
                     " is not a number; the old value is kept");
        return false;
    }
    if (v < 0.0f) {
        Log::Warning(std::string(where) + ": " + what + " " + str(v) + who(c) +
                     " is negative; its size " + str(-v) + " is used");
        // v is the caller's own variable, so the setter goes on with the corrected length.
        v = -v;
    } else if (v == 0.0f) {
        Log::Warning(std::string(where) + ": " + what + " is zero" + who(c) +
                     "; the collider is flat and hardly touches anything");
    }
    return true;
}

}  // namespace

// The scene and its physics are both tested before use, since either may be absent at destruction.
Collider::~Collider() {
    // Normally gone already: every way out of the scene passes through OnDisable.
    if (handle_ >= 0 && scene() && scene()->hasPhysics()) scene()->physics().removeCollider(*this);
}

void Collider::SetCenter(const Vector3& c) {
    if (!c.isFinite()) {
        Log::Warning("Collider::SetCenter(): " + str(c) + who(*this) +
                     " is not a point; the old centre is kept");
        return;
    }
    // An exact comparison, so that setting the same centre again costs the physics world nothing.
    if (c == center_) return;
    center_ = c;
    // Must follow the assignment: the world is handed only the collider, not the new value.
    shapeChanged();
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    shapeChanged();
}

// While registered, the physics world's own record answers. Otherwise the body is looked up
// through the game object, and the result is null when there is none.
Rigidbody* Collider::attachedRigidbody() const {
    if (handle_ >= 0) return scene()->physics().attachedBody(*this);
    return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

// The collider must already belong to a scene here.
void Collider::OnEnable() {
    scene()->physics().addCollider(*this);
}

void Collider::OnDisable() {
    if (handle_ >= 0) scene()->physics().removeCollider(*this);
}

// Without a handle there is nothing to update; OnEnable() later passes on the collider with the
// fields it has by then.
void Collider::shapeChanged() {
    if (handle_ >= 0) scene()->physics().colliderChanged(*this);
}

void BoxCollider::SetSize(const Vector3& s) {
    Vector3 v = s;
    // One bad axis refuses the whole size, so the box never mixes old and new lengths.
    if (!v.isFinite()) {
        Log::Warning("BoxCollider::SetSize(): size " + str(s) + who(*this) +
                     " is not a size; the old size " + str(size_) + " is kept");
        return;
    }
    if (v.x < 0 || v.y < 0 || v.z < 0) {
        // All three axes are taken by size: (-1, 2, 3) becomes (1, 2, 3). The warning prints the
        // size as given and as used.
        v = {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
        Log::Warning("BoxCollider::SetSize(): size " + str(s) + who(*this) +
                     " is negative on an axis; " + str(v) + " is used");
    }
    if (v.x == 0 || v.y == 0 || v.z == 0)
        Log::Warning("BoxCollider::SetSize(): size " + str(v) + who(*this) +
                     " is zero on an axis; the box is flat and hardly touches anything");
    // Compared after the correction, so a size that differs only in sign from the stored one warns
    // but leaves the shape alone.
    if (v == size_) return;
    size_ = v;
    shapeChanged();
}

void SphereCollider::SetRadius(float r) {
    // The order matters: checkLength() may flip the sign of r before it is compared. With radius 2
    // stored, -2 becomes 2 and nothing changes.
    if (!checkLength("SphereCollider::SetRadius()", *this, "radius", r) || r == radius_) return;
    radius_ = r;
    shapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    if (!checkLength("CapsuleCollider::SetRadius()", *this, "radius", r) || r == radius_) return;
    radius_ = r;
    shapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    // A refused height and an unchanged one both end here, with height_ untouched.
    if (!checkLength("CapsuleCollider::SetHeight()", *this, "height", h) || h == height_) return;
    height_ = h;
    shapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // Refused rather than clamped to the nearest axis, so a bad index leaves the capsule as it
    // was.
    if (axis < 0 || axis > 2) {
        Log::Warning("CapsuleCollider::SetDirection(): axis " + std::to_string(axis) + who(*this) +
                     " is not 0 (x), 1 (y) or 2 (z); the capsule keeps axis " +
                     std::to_string(direction_));
        return;
    }
    if (axis == direction_) return;
    direction_ = axis;
    shapeChanged();
}

}  // namespace engine
