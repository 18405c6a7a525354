// Placeholder until the Bullet world lands.
#include "engine/physics/PhysicsWorld.h"

namespace engine {
struct PhysicsWorld::Impl {};
PhysicsWorld::PhysicsWorld(Scene&) : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::Step(float) {}
}  // namespace engine
