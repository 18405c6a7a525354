// 400 balls settling in a closed box: through the engine (scene, components, frames at 60 fps)
// against the same bodies and the same fixed steps in a bare Bullet world that keeps its own
// contacts (bench::BareWorld).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/BareBullet.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

constexpr int kBalls = 400;
constexpr float kRadius = 0.25f;
constexpr double kFrame = 1.0 / 60.0;
constexpr float kStep = 0.02f;

struct Slab {
    btVector3 center, half;
};

// Inside 6 x 8 x 6 from y = 0, walls one unit thick.
std::vector<Slab> walls() {
    return {
        {{0, -0.5f, 0}, {4, 0.5f, 4}}, {{0, 8.5f, 0}, {4, 0.5f, 4}},  {{-3.5f, 4, 0}, {0.5f, 4, 3}},
        {{3.5f, 4, 0}, {0.5f, 4, 3}},  {{0, 4, -3.5f}, {3, 4, 0.5f}}, {{0, 4, 3.5f}, {3, 4, 0.5f}},
    };
}

// Ten by ten per layer, four layers, a little off the grid so the heap does not stand in columns.
btVector3 ballStart(int i) {
    const int layer = i / 100, row = (i % 100) / 10, col = i % 10;
    const float jitter = float((i * 7) % 5 - 2) * 0.01f;
    return {-2.475f + col * 0.55f + jitter, 0.6f + layer * 0.6f, -2.475f + row * 0.55f - jitter};
}

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// The engine's run; returns its time and how many physics steps it took.
double engineRun(int frames, int& steps, float& meanHeight) {
    using namespace engine;
    Scene scene;
    for (const Slab& s : walls()) {
        GameObject* go = scene.CreateGameObject("wall");
        go->transform().SetPosition({s.center.x(), s.center.y(), s.center.z()});
        go->AddComponent<BoxCollider>()->SetSize({2 * s.half.x(), 2 * s.half.y(), 2 * s.half.z()});
    }
    std::vector<GameObject*> balls;
    for (int i = 0; i < kBalls; ++i) {
        GameObject* go = scene.CreateGameObject("ball");
        const btVector3 p = ballStart(i);
        go->transform().SetPosition({p.x(), p.y(), p.z()});
        go->AddComponent<SphereCollider>()->SetRadius(kRadius);
        go->AddComponent<Rigidbody>();
        balls.push_back(go);
    }
    steps = 0;
    scene.afterFixedStep = [&] { ++steps; };
    const auto start = Clock::now();
    for (int f = 0; f < frames; ++f) scene.Frame(kFrame);
    const auto end = Clock::now();
    double sum = 0;
    for (GameObject* b : balls) sum += b->transform().position().y;
    meanHeight = float(sum / kBalls);
    return seconds(start, end);
}

// The same in bare Bullet, built the way its own demos build a scene.
double bareRun(int steps, float& meanHeight) {
    bench::BareWorld bare;
    for (const Slab& s : walls()) {
        btTransform pose = btTransform::getIdentity();
        pose.setOrigin(s.center);
        bare.AddSolid(std::make_unique<btBoxShape>(s.half), pose);
    }
    bare.shapes.push_back(std::make_unique<btSphereShape>(kRadius));
    btCollisionShape& ball = *bare.shapes.back();
    for (int i = 0; i < kBalls; ++i)
        bare.AddBall(ball, 1, ballStart(i), 0.05f, kStep);  // the engine's default angular drag
    const auto start = Clock::now();
    for (int s = 0; s < steps; ++s) bare.Step(kStep);
    const auto end = Clock::now();
    meanHeight = bare.MeanBallHeight();
    return seconds(start, end);
}

// Argument: frames at 60 fps. 300 frames (250 steps) cover the fall and the settling; 900 add
// the heap at rest, when Bullet itself has little left to do.
void BM_PhysicsBallsSettling(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const int frames = int(state.range(0));
    double engineTotal = 0, bareTotal = 0;
    int steps = 0;
    float engineHeight = 0, bareHeight = 0;
    bool engineFirst = true;
    for (auto _ : state) {
        double e = 0, b = 0;
        // Alternate which goes first, so that neither always finds the caches warm.
        if (engineFirst) {
            e = engineRun(frames, steps, engineHeight);
            b = bareRun(steps, bareHeight);
        } else {
            int again = 0;
            b = bareRun(steps, bareHeight);
            e = engineRun(frames, again, engineHeight);
        }
        engineFirst = !engineFirst;
        engineTotal += e;
        bareTotal += b;
        state.SetIterationTime(e);
    }
    state.counters["ratio"] = engineTotal / bareTotal;
    state.counters["engine_ms_per_step"] =
        1000 * engineTotal / (double(state.iterations()) * steps);
    state.counters["bare_ms_per_step"] = 1000 * bareTotal / (double(state.iterations()) * steps);
    state.counters["steps"] = steps;
    // Both heaps should end alike: a check that the two runs did the same work.
    state.counters["engine_mean_y"] = engineHeight;
    state.counters["bare_mean_y"] = bareHeight;
}

}  // namespace

BENCHMARK(BM_PhysicsBallsSettling)
    ->Arg(300)
    ->Arg(900)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);
