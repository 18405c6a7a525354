/*
 * Enters a hinge joint into its scene's physics world while it is enabled and takes it out again.
 * The Bullet constraint itself is built by the world at a later step.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// handle_ is left at -1, so the copy registers for itself when enabled.
HingeJoint::HingeJoint(const HingeJoint& o)
    : Behaviour<HingeJoint>(o),
      connectedBody(o.connectedBody),
      anchor(o.anchor),
      axis(o.axis),
      autoConfigureConnectedAnchor(o.autoConfigureConnectedAnchor),
      connectedAnchor(o.connectedAnchor),
      useLimits(o.useLimits),
      limits(o.limits) {}

// After OnDisable the handle is already -1 and nothing is left to do.
HingeJoint::~HingeJoint() {
    if (handle_ >= 0 && scene() && scene()->hasPhysics()) scene()->physics().removeJoint(*this);
}

void HingeJoint::OnEnable() {
    if (!GetComponent<Rigidbody>())
        Log::Warning("HingeJoint::OnEnable(): \"" + gameObject()->name +
                     "\" has no Rigidbody; the joint holds nothing until one is added");
    scene()->physics().addJoint(*this);
}

void HingeJoint::OnDisable() {
    if (handle_ >= 0) scene()->physics().removeJoint(*this);
}

}  // namespace engine
