#pragma once

#include <memory>

namespace engine {

class Scene;

/// The Bullet world behind a scene. Colliders, bodies and joints register themselves while
/// enabled; the scene calls Step once per fixed step.
class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Pushes kinematic bodies and moved colliders, steps the simulation, pulls simulated bodies
    /// back into their transforms, then calls the contact and trigger callbacks.
    void Step(float dt);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
