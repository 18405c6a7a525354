#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;

/// Base of the box, sphere and capsule colliders. A collider follows its object's world position,
/// rotation and scale; it is in the physics world only while its object is active and it is
/// enabled. Everything may change at run time.
class Collider : public Component {
public:
    static constexpr ComponentType kType{&Component::kType};
    using TypeOwner = Collider;

    Collider() = default;
    Collider(const Collider& o) : Component(o), center_(o.center_), isTrigger_(o.isTrigger_) {}
    ~Collider() override;

    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c);
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    /// The rigid body on this object or the nearest parent, if any.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// The shape changed: the world rebuilds it at the next step.
    void shapeChanged();

private:
    friend class PhysicsWorld;
    Vector3 center_;
    bool isTrigger_ = false;
    int handle_ = -1;  // the physics world's slot for this collider
};

class BoxCollider final : public Behaviour<BoxCollider, Collider> {
public:
    /// Size in the object's local units (scaled by its world scale).
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& s);

private:
    Vector3 size_ = Vector3::one();
};

class SphereCollider final : public Behaviour<SphereCollider, Collider> {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);

private:
    float radius_ = 0.5f;
};

class CapsuleCollider final : public Behaviour<CapsuleCollider, Collider> {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);
    /// Full height, caps included.
    float height() const { return height_; }
    void SetHeight(float h);
    /// Axis of the capsule: 0 = x, 1 = y, 2 = z.
    int direction() const { return direction_; }
    void SetDirection(int axis);

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
