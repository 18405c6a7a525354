#pragma once

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace bench {

/// The reference of the physics benchmarks: a bare Bullet world built the way Bullet's own demos
/// build one, solving with the engine's number of iterations so that both do the same work.
struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btRigidBody*> balls;

    BareWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getSolverInfo().m_numIterations = engine::PhysicsWorld::kSolverIterations;
    }
    ~BareWorld() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }

    /// A static solid; the world keeps the shape.
    void AddSolid(std::unique_ptr<btCollisionShape> shape, const btTransform& pose) {
        shapes.push_back(std::move(shape));
        btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, shapes.back().get());
        ci.m_startWorldTransform = pose;
        add(ci);
    }

    /// A ball of `shape` (kept by the caller or in `shapes`), with the angular damping that
    /// matches the engine's angular drag `drag` at steps of `step` seconds.
    btRigidBody* AddBall(btCollisionShape& shape, btScalar mass, const btVector3& at, float drag,
                         float step) {
        btVector3 inertia;
        shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, &shape, inertia);
        ci.m_startWorldTransform.setOrigin(at);
        ci.m_angularDamping = Damping(drag, step);
        balls.push_back(add(ci));
        return balls.back();
    }

    /// Bullet's damping d, applied as (1 - d)^dt, for the engine's drag, applied as 1 - drag dt.
    static btScalar Damping(float drag, float step) {
        return btScalar(1 - std::pow(1 - double(drag) * step, 1 / double(step)));
    }

    /// The balls' mean height, a check that two runs did the same work.
    float MeanBallHeight() const {
        double sum = 0;
        for (const btRigidBody* b : balls) sum += b->getWorldTransform().getOrigin().y();
        return balls.empty() ? 0.0f : float(sum / double(balls.size()));
    }

private:
    btRigidBody* add(const btRigidBody::btRigidBodyConstructionInfo& ci) {
        bodies.push_back(std::make_unique<btRigidBody>(ci));
        world.addRigidBody(bodies.back().get());
        return bodies.back().get();
    }
};

}  // namespace bench
