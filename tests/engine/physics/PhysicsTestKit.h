#pragma once

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

// Small builders for physics tests: objects with one collider, optionally a body, and a
// component that writes down every contact callback it gets.
namespace physics_test {

using namespace engine;

/// One physics step per frame: frames of exactly the fixed step.
inline void Steps(Scene& scene, int n) {
    for (int i = 0; i < n; ++i) scene.Frame(scene.time().fixedDeltaTime);
}

inline GameObject* MakeBox(Scene& scene, const std::string& name, const Vector3& position,
                           const Vector3& size = Vector3::one(), bool trigger = false,
                           int layer = 0, Transform* parent = nullptr) {
    GameObject* go = scene.CreateGameObject(name, parent);
    go->layer = layer;
    go->transform().SetPosition(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return go;
}

inline GameObject* MakeBall(Scene& scene, const std::string& name, const Vector3& position,
                            float radius = 0.5f, Transform* parent = nullptr) {
    GameObject* go = scene.CreateGameObject(name, parent);
    go->transform().SetPosition(position);
    go->AddComponent<SphereCollider>()->SetRadius(radius);
    return go;
}

inline Rigidbody* AddBody(GameObject* go, bool kinematic = false, bool gravity = true) {
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetIsKinematic(kinematic);
    rb->SetUseGravity(gravity);
    return rb;
}

/// A floor slab whose top face lies at y = 0.
inline GameObject* MakeGround(Scene& scene, float halfWidth = 10.0f) {
    return MakeBox(scene, "ground", {0, -0.5f, 0}, {2 * halfWidth, 1, 2 * halfWidth}, false, 6);
}

/// Writes "<label> <callback> <other object's name>" lines.
class ContactLog final : public Behaviour<ContactLog> {
public:
    std::vector<std::string>* lines = nullptr;
    std::string label;  // prefixed to every line

    void OnTriggerEnter(Collider& other) override { add("TriggerEnter", other); }
    void OnTriggerStay(Collider& other) override { add("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { add("TriggerExit", other); }
    void OnCollisionEnter(const Collision& c) override { add("CollisionEnter", *c.collider); }
    void OnCollisionExit(const Collision& c) override { add("CollisionExit", *c.collider); }

private:
    void add(const char* what, Collider& other) {
        lines->push_back(label + " " + what + " " + other.gameObject()->name);
    }
};

/// Listens on `go`; its lines start with `label`, the object's name unless given.
inline ContactLog* Listen(GameObject* go, std::vector<std::string>& lines, std::string label = {}) {
    auto* log = go->AddComponent<ContactLog>();
    log->lines = &lines;
    log->label = label.empty() ? go->name : std::move(label);
    return log;
}

}  // namespace physics_test
