#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

class Rigidbody;

struct JointLimits {
    float min = 0.0f;  ///< degrees
    float max = 0.0f;  ///< degrees
    float bounciness = 0.0f;
};

/// Joins this object's rigid body to `connectedBody` (or to the world when empty), turning about
/// `axis` (local to this object) through `anchor`.
class HingeJoint final : public Behaviour<HingeJoint> {
public:
    HingeJoint() = default;
    HingeJoint(const HingeJoint& o);
    ~HingeJoint() override;

    Ref<Rigidbody> connectedBody;
    Vector3 anchor;
    Vector3 axis = Vector3::right();
    /// When true the connected anchor is worked out from where the bodies stand when the joint
    /// is made.
    bool autoConfigureConnectedAnchor = true;
    Vector3 connectedAnchor;
    bool useLimits = false;
    JointLimits limits;

    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const ObjectRemap& remap) override {
        connectedBody = remap(connectedBody);
    }

private:
    friend class PhysicsWorld;
    int handle_ = -1;
};

}  // namespace engine
