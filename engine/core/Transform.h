#pragma once

#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;

/// Position, rotation and scale of a scene object, relative to its parent, with the ordered list
/// of its children. World values are cached and recomputed when something above changes.
class Transform {
public:
    explicit Transform(GameObject* owner) : gameObject_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return gameObject_; }

    Vector3 position() const;
    void SetPosition(const Vector3& world);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& world);
    /// World rotation as Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& deg) { SetRotation(Quaternion::Euler(deg)); }
    void SetPositionAndRotation(const Vector3& world, const Quaternion& rot);

    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);
    /// World scale, ignoring the skew a rotated parent can add.
    Vector3 lossyScale() const;

    Transform* parent() const { return parent_; }
    /// Re-parents; with worldPositionStays the world position, rotation and scale are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    bool IsChildOf(const Transform* ancestor) const;

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }

    /// Grows whenever the world placement of this transform changes; lets systems skip objects
    /// that have not moved.
    unsigned version() const { return version_; }

private:
    friend class GameObject;
    friend class Scene;
    friend class PhysicsWorld;
    void invalidate();
    void listMove();
    void updateWorld() const;
    void detach();

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();

    mutable bool dirty_ = true;
    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_;
    mutable Vector3 worldScale_ = Vector3::one();
    unsigned version_ = 1;
    // Bodies and colliders of the scene's physics world on this object: while there are any, a
    // move is told to the world, once until its next step has looked.
    int physicsUsers_ = 0;
    bool physicsListed_ = false;
};

}  // namespace engine
