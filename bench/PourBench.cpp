// 2,000 balls poured into a walled box, one a step, each stopped by its drag half a second after
// it came (as the game's balls are), through the engine against a bare Bullet world doing the
// same: the same static boxes, the balls entering at the same steps and places, stopped at the
// same steps, the same number of steps, and its own contact bookkeeping (the touching pairs of
// each step against the last step's, as a program that reports contacts keeps them).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/BareBullet.h"
#include "bench/BenchIterations.h"
#include "bench/Counted.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace {

constexpr int kBalls = 2000;
constexpr float kRadius = 0.25f;
constexpr float kMass = 0.2f;  // the game's ball
constexpr float kStep = 0.02f;
constexpr int kStopAfter = 25;   // steps: the game's half second before the drag
constexpr int kSettle = 100;     // steps after the last ball
constexpr float kInside = 7.0f;  // half the inside of the box
constexpr float kWallHeight = 4.0f;

struct Slab {
    btVector3 center, half;
};

std::vector<Slab> box() {
    const float t = 0.5f, h = kWallHeight / 2, w = kInside + 2 * t;
    return {
        {{0, -t, 0}, {w, t, w}},
        {{-kInside - t, h, 0}, {t, h, kInside}},
        {{kInside + t, h, 0}, {t, h, kInside}},
        {{0, h, -kInside - t}, {kInside, h, t}},
        {{0, h, kInside + t}, {kInside, h, t}},
    };
}

// Where ball i comes in: spread over the box (a fixed sequence of the golden ratio's steps), so
// that the heap grows evenly, as the game's clones spread its pile, and low enough above it, as
// the game's spawner is, to land before the drag stops it.
btVector3 entry(int i) {
    const double u = (i * 0.6180339887) - int(i * 0.6180339887);
    const double v = (i * 0.7548776662) - int(i * 0.7548776662);
    const float reach = kInside - 0.5f;
    return {float((2 * u - 1) * reach), 1.4f + float(i) / kBalls, float((2 * v - 1) * reach)};
}

int steps() {
    return kBalls + kStopAfter + kSettle;
}

using Clock = std::chrono::steady_clock;

bool inside(const btVector3& p) {
    return p.x() > -kInside && p.x() < kInside && p.z() > -kInside && p.z() < kInside &&
           p.y() > 0 && p.y() < kWallHeight;
}

// The engine's steps; scripts/bench counts their instructions under callgrind by the name.
BENCH_COUNTED double pourEngineSteps(engine::Scene& scene, std::vector<engine::Rigidbody*>& balls) {
    using namespace engine;
    const auto start = Clock::now();
    for (int step = 0; step < steps(); ++step) {
        if (step < kBalls) {
            GameObject* go = scene.CreateGameObject("ball");
            const btVector3 p = entry(step);
            go->transform().SetPosition({p.x(), p.y(), p.z()});
            go->AddComponent<SphereCollider>()->SetRadius(kRadius);
            Rigidbody* rb = go->AddComponent<Rigidbody>();
            rb->SetMass(kMass);
            balls.push_back(rb);
        }
        if (step >= kStopAfter && step - kStopAfter < kBalls) {
            Rigidbody* rb = balls[size_t(step - kStopAfter)];
            rb->SetDrag(2000.0f);
            rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
        }
        scene.Frame(kStep);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double engineRun(float& meanHeight, int& in, int& resting) {
    using namespace engine;
    Scene scene;
    for (const Slab& s : box()) {
        GameObject* go = scene.CreateGameObject("wall");
        go->transform().SetPosition({s.center.x(), s.center.y(), s.center.z()});
        go->AddComponent<BoxCollider>()->SetSize({2 * s.half.x(), 2 * s.half.y(), 2 * s.half.z()});
    }
    scene.time().fixedDeltaTime = kStep;
    std::vector<Rigidbody*> balls;
    const double elapsed = pourEngineSteps(scene, balls);
    double sum = 0;
    in = resting = 0;
    for (Rigidbody* rb : balls) {
        const Vector3 p = rb->transform()->position();
        sum += p.y;
        in += inside({p.x, p.y, p.z}) ? 1 : 0;
        resting += rb->IsSleeping() ? 1 : 0;
    }
    meanHeight = float(sum / double(balls.size()));
    return elapsed;
}

BENCH_COUNTED double pourBareSteps(bench::BareWorld& bare, btCollisionShape& ball) {
    const btScalar angularDamping = bench::BareWorld::Damping(0.05f, kStep);
    const auto start = Clock::now();
    for (int step = 0; step < steps(); ++step) {
        if (step < kBalls) bare.AddBall(ball, kMass, entry(step), 0.05f, kStep);
        if (step >= kStopAfter && step - kStopAfter < kBalls) {
            btRigidBody* b = bare.balls[size_t(step - kStopAfter)];
            // The drag of 2000 leaves no speed going into the solver, gravity's included.
            b->setDamping(1, angularDamping);
            b->setGravity(btVector3(0, 0, 0));
            b->setAngularFactor(0);
            b->setAngularVelocity(btVector3(0, 0, 0));
        }
        bare.Step(kStep);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double bareRun(float& meanHeight, int& in, long long& events) {
    bench::BareWorld bare;
    for (const Slab& s : box()) {
        btTransform pose = btTransform::getIdentity();
        pose.setOrigin(s.center);
        bare.AddSolid(std::make_unique<btBoxShape>(s.half), pose);
    }
    btSphereShape ball(kRadius);
    const double elapsed = pourBareSteps(bare, ball);
    meanHeight = bare.MeanBallHeight();
    in = 0;
    for (const btRigidBody* b : bare.balls)
        in += inside(b->getWorldTransform().getOrigin()) ? 1 : 0;
    events = bare.contacts.began + bare.contacts.ended;
    return elapsed;
}

void BM_Pour2000(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    double engineTotal = 0, bareTotal = 0;
    float engineHeight = 0, bareHeight = 0;
    int engineIn = 0, bareIn = 0, resting = 0;
    long long events = 0;
    bool engineFirst = true;
    for (auto _ : state) {
        double e = 0, b = 0;
        // Alternate which goes first, so that neither always finds the caches warm.
        if (engineFirst) {
            e = engineRun(engineHeight, engineIn, resting);
            b = bareRun(bareHeight, bareIn, events);
        } else {
            b = bareRun(bareHeight, bareIn, events);
            e = engineRun(engineHeight, engineIn, resting);
        }
        engineFirst = !engineFirst;
        engineTotal += e;
        bareTotal += b;
        state.SetIterationTime(e);
    }
    const double n = double(state.iterations()) * steps();
    state.counters["ratio"] = engineTotal / bareTotal;
    state.counters["engine_ms_per_step"] = 1000 * engineTotal / n;
    state.counters["bare_ms_per_step"] = 1000 * bareTotal / n;
    state.counters["steps"] = steps();
    state.counters["balls"] = kBalls;
    // Both heaps should end alike, inside the box: a check that the two did the same work.
    state.counters["engine_mean_y"] = engineHeight;
    state.counters["bare_mean_y"] = bareHeight;
    state.counters["engine_inside"] = engineIn;
    state.counters["bare_inside"] = bareIn;
    state.counters["engine_resting"] = resting;
    state.counters["bare_contact_events"] = double(events);
    engine::Log::SetConsoleEnabled(true);
}

}  // namespace

BENCHMARK(BM_Pour2000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::BenchIterations(4));
