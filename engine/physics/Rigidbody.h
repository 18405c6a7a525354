#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

class PhysicsWorld;

enum RigidbodyConstraints : unsigned {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

/// Force: continuous, over the next step, scaled by mass (or inertia). Impulse: at once, scaled
/// by mass. Acceleration and VelocityChange: the same without the mass.
enum class ForceMode { Force, Impulse, Acceleration, VelocityChange };

/// A body moved by the physics simulation, or, while kinematic, by its transform. The scene graph
/// is the truth for kinematic bodies (pushed before each step); simulated bodies are pulled back
/// into their transforms after it. Switching kinematic off hands the body to the simulation where
/// it stands.
class Rigidbody final : public Behaviour<Rigidbody> {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& o);
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float m);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool gravity);
    /// Linear drag: velocity is multiplied by max(0, 1 - drag * dt) each step.
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    unsigned constraints() const { return constraints_; }
    void SetConstraints(unsigned c);

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    /// True when the simulation has put the body to rest.
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    unsigned constraints_ = None;
    // Velocities set while the body is not in the world yet; taken over when it enters.
    Vector3 velocity_;
    Vector3 angularVelocity_;
    int handle_ = -1;
};

}  // namespace engine
