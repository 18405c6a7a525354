/*
 * Copies colliders, rigid bodies and hinge joints between two hierarchies, pairing objects by name
 * alone. A run flattens both hierarchies into lists, walks the sources and adds a new component to
 * each namesake among the targets, then ties the new joints to their bodies in a second pass. That
 * pass searches the target list, so copied joints connect within the target hierarchy and not back
 * to the source.
 */
#include "game/presentation/CopyComponentsByGOName.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/io/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"

namespace game {

namespace {

std::vector<engine::Transform*> HierarchyOf(engine::GameObject& root) {
    std::vector<engine::Transform*> all;
    root.visit(false, [&](const engine::GameObject& go) {
        // The visitor receives const objects while the lists hold mutable transforms, hence the
        // cast.
        all.push_back(&const_cast<engine::GameObject&>(go).transform());
        return true;
    });
    return all;
}

}  // namespace

void CopyComponentsByGOName::CopyComponents() {
    if (!fromGO || !toGO) {
        engine::Log::Error("CopyComponents: fromGO and toGO must both be set");
        return;
    }
    // Raw pointers, taken afresh here; the run adds components but creates or destroys no objects.
    allFromTr = HierarchyOf(*fromGO);
    allToTr = HierarchyOf(*toGO);

    // Connected bodies are looked up once every component of the run is in place, so that a
    // joint may connect to a body that this same run adds further down the hierarchy.
    std::vector<std::pair<engine::Ref<engine::HingeJoint>, std::string>> connections;

    for (engine::Transform* from : allFromTr) {
        engine::GameObject& src = *from->gameObject();
        // Names need not be unique: two sources and three targets called "Arm", with the flagged
        // component on both sources, make six additions.
        const auto eachTarget = [&](auto&& copy) {
            for (engine::Transform* to : allToTr)
                if (to->gameObject()->name == src.name) copy(*to->gameObject());
        };
        if (copyBoxColl)
            if (auto* box = src.GetComponent<engine::BoxCollider>())
                eachTarget([&](engine::GameObject& target) {
                    auto* c = target.AddComponent<engine::BoxCollider>();
                    c->SetSize(box->size());
                    c->SetCenter(box->center());
                });
        if (copyCapsuleColl)
            if (auto* capsule = src.GetComponent<engine::CapsuleCollider>())
                eachTarget([&](engine::GameObject& target) {
                    auto* c = target.AddComponent<engine::CapsuleCollider>();
                    c->SetRadius(capsule->radius());
                    c->SetCenter(capsule->center());
                    c->SetHeight(capsule->height());
                    c->SetDirection(capsule->direction());
                });
        if (copyRigidbody)
            if (auto* body = src.GetComponent<engine::Rigidbody>())
                eachTarget([&](engine::GameObject& target) {
                    // Only the kinematic flag is carried over; everything else keeps the new
                    // body's defaults.
                    target.AddComponent<engine::Rigidbody>()->SetIsKinematic(body->isKinematic());
                });
        if (copyHingeJoint)
            if (auto* hinge = src.GetComponent<engine::HingeJoint>())
                eachTarget([&](engine::GameObject& target) {
                    auto* j = target.AddComponent<engine::HingeJoint>();
                    // A source joint held by the world has no body name to look for; the copy
                    // stays held by the world too.
                    if (engine::Rigidbody* connected = hinge->connectedBody.get())
                        connections.emplace_back(engine::Ref<engine::HingeJoint>(j),
                                                 connected->gameObject()->name);
                    j->autoConfigureConnectedAnchor = true;
                    j->axis = hinge->axis;
                    j->useLimits = hinge->useLimits;
                    j->limits = hinge->limits;
                });
    }

    // A failed lookup stores an empty reference and the loop goes on to the remaining joints.
    for (auto& [joint, name] : connections) {
        engine::Rigidbody* body = FindByName(name);
        if (joint) joint->connectedBody = engine::Ref<engine::Rigidbody>(body);
    }

    engine::Log::Info("Copy done!");
}

// The first namesake in hierarchy order decides: if it has no rigid body the result is null, even
// when a later one has.
engine::Rigidbody* CopyComponentsByGOName::FindByName(const std::string& name) const {
    for (engine::Transform* t : allToTr)
        if (t->gameObject()->name == name)
            return t->gameObject()->GetComponent<engine::Rigidbody>();
    engine::Log::Error("FindByName: Rigidbody " + name + " not found");
    return nullptr;
}

}  // namespace game
