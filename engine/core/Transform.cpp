/*
 * Stores each placement as local values and derives the world values lazily. Local setters write
 * their value and mark the whole subtree dirty; the next world read first brings the parents up to
 * date, then combines them with the local value. World setters convert into the parent's space, so
 * the local values stay the only source. A clean transform therefore has no dirty ancestor, and
 * code that changes a local value or the parent must end with invalidate().
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Divides per axis and yields 0 where the divisor is 0, so a flattened scale gives no infinity or
// NaN: (6, 4, 5) by (2, 0, 1) is (3, 0, 5).
Vector3 divide(const Vector3& v, const Vector3& s) {
    return {s.x != 0.0f ? v.x / s.x : 0.0f, s.y != 0.0f ? v.y / s.y : 0.0f,
            s.z != 0.0f ? v.z / s.z : 0.0f};
}
}  // namespace

// Visits every descendant even if already dirty, because each one's version must grow and each one
// with physics users must be listed.
void Transform::invalidate() {
    dirty_ = true;
    ++version_;
    if (physicsUsers_ > 0 && !physicsListed_) listMove();
    for (Transform* c : children_) c->invalidate();
}

// Without a scene or physics world the flag stays unset, so a later move tries again.
void Transform::listMove() {
    Scene* scene = gameObject_->scene();
    if (!scene || !scene->hasPhysics()) return;
    physicsListed_ = true;
    scene->physics().transformMoved(*this);
}

void Transform::updateWorld() const {
    if (!dirty_) return;
    if (!parent_) {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    } else {
        parent_->updateWorld();
        // Scale, then rotate, then translate: local (3, 0, 0) under an unrotated parent at (1, 0,
        // 0) with scale 2 lands at (7, 0, 0).
        worldPosition_ =
            parent_->worldPosition_ +
            parent_->worldRotation_ * Vector3::Scale(parent_->worldScale_, localPosition_);
        worldRotation_ = parent_->worldRotation_.isIdentity()
                             ? localRotation_
                             : parent_->worldRotation_ * localRotation_;
        worldScale_ = Vector3::Scale(parent_->worldScale_, localScale_);
    }
    dirty_ = false;
}

Vector3 Transform::position() const {
    updateWorld();
    return worldPosition_;
}

Quaternion Transform::rotation() const {
    updateWorld();
    return worldRotation_;
}

Vector3 Transform::lossyScale() const {
    updateWorld();
    return worldScale_;
}

// Undoes TransformPoint in reverse order: translation, rotation, scale. An axis with world scale 0
// comes back as 0.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    updateWorld();
    return divide(worldRotation_.inverse() * (world - worldPosition_), worldScale_);
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    updateWorld();
    return worldPosition_ + worldRotation_ * Vector3::Scale(worldScale_, local);
}

void Transform::SetPosition(const Vector3& world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const Quaternion& world) {
    SetLocalRotation(parent_ ? parent_->rotation().inverse() * world : world);
}

void Transform::SetPositionAndRotation(const Vector3& world, const Quaternion& rot) {
    // SetPosition then SetRotation, with one pass over the children instead of two: neither local
    // value depends on the other.
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    localRotation_ = parent_ ? parent_->rotation().inverse() * rot : rot;
    invalidate();
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    invalidate();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = q;
    invalidate();
}

void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    invalidate();
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// A transform counts as its own child, which lets SetParent reject itself as a parent with the
// same test.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

// Unlinks only the parent side and keeps the siblings' order; the scene's root list and the cached
// world values are left to the caller.
void Transform::detach() {
    if (parent_) {
        auto& s = parent_->children_;
        s.erase(std::remove(s.begin(), s.end(), this), s.end());
        parent_ = nullptr;
    }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this))
        Fail("Transform::SetParent(): \"" + gameObject_->name +
             "\" cannot become a child of its own descendant");
    // World values must be read before the links change, since they derive from the old parent.
    const Vector3 wp = position();
    const Quaternion wr = rotation();
    const Vector3 ws = lossyScale();
    GameObject* go = gameObject_;
    const bool wasRoot = parent_ == nullptr;
    detach();
    if (newParent) newParent->children_.push_back(this);
    parent_ = newParent;
    Scene* scene = go->scene();
    if (!go->isTemplate() && scene) {
        // The root list holds only parentless, non-template objects, so it changes only when the
        // object gains its first parent or loses its last.
        if (wasRoot && newParent) scene->removeRoot(go);
        if (!wasRoot && !newParent) scene->addRoot(go);
    }
    if (worldPositionStays) {
        if (parent_) {
            localPosition_ = parent_->InverseTransformPoint(wp);
            localRotation_ =
                parent_->rotation().isIdentity() ? wr : parent_->rotation().inverse() * wr;
            // A world scale of 6 under a parent scale of 2 becomes a local scale of 3.
            localScale_ = divide(ws, parent_->lossyScale());
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    // Needed even when the local values were kept, because they now combine with another parent.
    invalidate();
    // Activity in the hierarchy depends on the parent too; a root is treated as if its parent were
    // active.
    go->refreshActive(parent_ ? parent_->gameObject()->activeInHierarchy() : true);
}

}  // namespace engine
