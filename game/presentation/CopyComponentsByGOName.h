#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

/// Set-up tool, run on demand: copies physics components from the hierarchy under fromGO to the
/// objects of the same name under toGO.
class CopyComponentsByGOName final : public engine::Behaviour<CopyComponentsByGOName> {
public:
    CopyComponentsByGOName() = default;
    CopyComponentsByGOName(const CopyComponentsByGOName& o)
        : Behaviour(o),
          fromGO(o.fromGO),
          toGO(o.toGO),
          copyBoxColl(o.copyBoxColl),
          copyCapsuleColl(o.copyCapsuleColl),
          copyRigidbody(o.copyRigidbody),
          copyHingeJoint(o.copyHingeJoint) {}

    /// Root of the source hierarchy.
    engine::Ref<engine::GameObject> fromGO;
    /// Root of the target hierarchy.
    engine::Ref<engine::GameObject> toGO;

private:
    // Each root and its active descendants in hierarchy order, rebuilt at every run.
    std::vector<engine::Transform*> allFromTr;
    std::vector<engine::Transform*> allToTr;

public:
    bool copyBoxColl = false;
    bool copyCapsuleColl = false;
    bool copyRigidbody = false;
    bool copyHingeJoint = false;

    /// One copy run. For every source object with a component of a flagged kind, each target
    /// object of exactly the same name gets a new component of that kind (even when it already
    /// has one). Ends with the log line "Copy done!".
    void CopyComponents();

    void RemapReferences(const engine::ObjectRemap& remap) override {
        fromGO = remap(fromGO);
        toGO = remap(toGO);
    }

private:
    /// The rigid body of the first target object called `name`, or null (an error line when no
    /// target object has the name).
    engine::Rigidbody* FindByName(const std::string& name) const;
};

}  // namespace game
