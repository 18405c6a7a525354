#pragma once

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace bench {

/// A bare program's contact bookkeeping, as one that reports contacts keeps it: this step's
/// touching pairs, in order, against the last step's; how many began and ended.
struct BareContacts {
    std::vector<std::pair<const void*, const void*>> prev, curr;
    long long began = 0, ended = 0;

    void Step(btCollisionDispatcher& dispatcher) {
        curr.clear();
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (m->getNumContacts() == 0) continue;
            const void *a = m->getBody0(), *b = m->getBody1();
            curr.emplace_back(std::min(a, b), std::max(a, b));
        }
        std::sort(curr.begin(), curr.end());
        size_t i = 0, j = 0;
        while (i < prev.size() || j < curr.size()) {
            if (j == curr.size() || (i < prev.size() && prev[i] < curr[j])) {
                ++ended;
                ++i;
            } else if (i == prev.size() || curr[j] < prev[i]) {
                ++began;
                ++j;
            } else {
                ++i;
                ++j;
            }
        }
        prev.swap(curr);
    }
};

/// The reference of the physics benchmarks: a bare Bullet world built the way Bullet's own demos
/// build one, solving with the engine's number of iterations so that both do the same work, and
/// keeping its contacts as a program that reports them must.
struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btRigidBody*> balls;
    BareContacts contacts;

    BareWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getSolverInfo().m_numIterations = engine::PhysicsWorld::kSolverIterations;
    }
    ~BareWorld() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }

    /// One fixed step and its contacts.
    void Step(btScalar dt) {
        world.stepSimulation(dt, 0, dt);
        contacts.Step(dispatcher);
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
