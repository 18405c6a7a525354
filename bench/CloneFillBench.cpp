// The heaviest moment of the game's physics: a closed wall filling with 400 balls that clone
// themselves on contact (the game's own CloneBalls and CloneOnCollision), played through the whole
// game from the closing swipe to the win screen. The reference is a bare Bullet world built the
// way Bullet's own demos build one, with the same solid bodies, the balls entering at the same
// steps where the game made them and coming to rest at the same steps, the same fixed steps, and
// its own contact bookkeeping (bench::BareWorld).
// Beside it, the heaviest level the rules allow (a 40 x 40 map closed into one ring, which holds
// the game's cap of balls): its busiest frame against the budget of a 60 Hz frame.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/LevelChoice.h"
#include "app/ScriptedPlay.h"
#include "app/Session.h"
#include "bench/BareBullet.h"
#include "bench/BenchIterations.h"
#include "bench/Counted.h"
#include "bench/FillLevel.h"
#include "bench/ScratchFolder.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/content/LevelFile.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectNames.h"
#include "game/core/Tags.h"
#include "game/outcome/ChangeWallTrigger.h"
#include "game/outcome/CloneBalls.h"

namespace {

constexpr const char* kLevel = bench::kFillLevel;

// The heaviest legal level: pre-laid wall all round a 40 x 40 map, open for three cells along the
// top, closed by one swipe East.
std::string ringLevel() {
    const int side = game::LevelFile::kMaxSide;
    std::string map = "title Ring\nbricks 10\nmap\nWWWWS..." + std::string(side - 8, 'W') + "\n";
    for (int row = 1; row < side - 1; ++row) map += "W" + std::string(side - 2, '.') + "W\n";
    return map + std::string(side, 'W') + "\n";
}

constexpr double kFrame = 1.0 / 60.0;
constexpr float kStep = 0.02f;
constexpr float kAngularDrag = 0.05f;  // the engine's default

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// What the game's run put into its physics world, for the bare world to do the same.
struct Recording {
    struct Solid {
        enum Kind { Box, Sphere, Capsule } kind = Box;
        btVector3 half{0, 0, 0};
        float radius = 0, height = 0;
        int axis = 1;
        btTransform pose = btTransform::getIdentity();
    };
    struct Ball {
        int step;  // the first step it takes part in
        btVector3 at;
        float radius, mass;
    };
    struct Rest {
        int step, ball;
    };
    std::vector<Solid> solids;
    std::vector<Ball> balls;
    std::vector<Rest> rests;
    int steps = 0;
};

btVector3 bt(const engine::Vector3& v) {
    return {v.x, v.y, v.z};
}

// Every solid collider of the level where it stands: walls, floor, the tower, the character.
void snapshotSolids(const engine::Scene& scene, Recording& rec) {
    for (engine::GameObject* root : scene.roots())
        root->visit(false, [&](const engine::GameObject& go) {
            for (const auto& c : go.components()) {
                auto* col = dynamic_cast<const engine::Collider*>(c.get());
                if (!col || col->isTrigger() || !col->isActiveAndEnabled()) continue;
                const engine::Transform& t = go.transform();
                const engine::Vector3 s = t.lossyScale();
                Recording::Solid solid;
                const engine::Quaternion q = t.rotation();
                solid.pose = btTransform(btQuaternion(q.x, q.y, q.z, q.w),
                                         bt(t.TransformPoint(col->center())));
                if (auto* box = dynamic_cast<const engine::BoxCollider*>(col)) {
                    solid.half =
                        btVector3(std::fabs(box->size().x * s.x), std::fabs(box->size().y * s.y),
                                  std::fabs(box->size().z * s.z)) *
                        0.5f;
                } else if (auto* sphere = dynamic_cast<const engine::SphereCollider*>(col)) {
                    solid.kind = Recording::Solid::Sphere;
                    solid.radius = sphere->radius() *
                                   std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
                } else if (auto* cap = dynamic_cast<const engine::CapsuleCollider*>(col)) {
                    solid.kind = Recording::Solid::Capsule;
                    solid.axis = cap->direction();
                    solid.radius = cap->radius();
                    solid.height = std::max(0.0f, cap->height() - 2 * cap->radius());
                }
                rec.solids.push_back(solid);
            }
            return true;
        });
}

// Before every physics step: the balls the game made since the last one, and those that came to
// rest. Watches only; changes nothing.
class StepWatcher final : public engine::Behaviour<StepWatcher> {
public:
    Recording* rec = nullptr;
    const int* step = nullptr;
    engine::Transform* spawner = nullptr;

    void FixedUpdate() override {
        if (!rec || !spawner) return;
        for (int i = static_cast<int>(seen_.size()); i < spawner->childCount(); ++i) {
            engine::GameObject* ball = spawner->GetChild(i)->gameObject();
            auto* sphere = ball->GetComponent<engine::SphereCollider>();
            auto* body = ball->GetComponent<engine::Rigidbody>();
            seen_.push_back(body);
            resting_.push_back(false);
            rec->balls.push_back({*step, bt(ball->transform().position()),
                                  sphere ? sphere->radius() : 0.25f, body ? body->mass() : 1.0f});
        }
        for (size_t i = 0; i < seen_.size(); ++i)
            if (!resting_[i] && seen_[i] && seen_[i]->drag() > 0.0f) {
                resting_[i] = true;
                rec->rests.push_back({*step, static_cast<int>(i)});
            }
    }

private:
    std::vector<engine::Rigidbody*> seen_;
    std::vector<bool> resting_;
};

bool won() {
    return game::GameManager::instance()->GameState() == game::GameState::GameOverWin;
}

// The timed frames, from the wall's switch-over to the win screen, each timed on its own too
// (`busiest`: the longest). scripts/bench counts their instructions under callgrind by the
// function's name.
BENCH_COUNTED double fillFrames(engine::Scene& scene, app::ScriptedPlay& play, double& busiest) {
    busiest = 0;
    const auto start = Clock::now();
    for (int f = 0; f < 60 * 60 && !won(); ++f) {
        const auto before = Clock::now();
        play.BeforeFrame(scene);
        scene.Frame(kFrame);
        busiest = std::max(busiest, seconds(before, Clock::now()));
    }
    return seconds(start, Clock::now());
}

// The same frames while the watcher records (kept apart from the counted ones).
BENCH_COUNTED double recordFill(engine::Scene& scene, app::ScriptedPlay& play) {
    const auto start = Clock::now();
    for (int f = 0; f < 60 * 60 && !won(); ++f) {
        play.BeforeFrame(scene);
        scene.Frame(kFrame);
    }
    return seconds(start, Clock::now());
}

// The game's run: set-up and the closing swipe untimed, then timed from the wall's switch-over
// to the win screen. With `rec`, also records what the bare world needs.
// `busiest`, when asked: the longest frame of play (from the menu's tap to the win screen), and
// the longest before it, while the menu shows and the level is built behind it.
struct Busiest {
    double play = 0, start = 0;
};

double engineRun(const std::string& levelPath, const std::string& dataDir, Recording* rec,
                 int& steps, int& balls, float& meanHeight, Busiest* busiest = nullptr) {
    app::Options options;
    options.headless = true;
    options.autoplay = true;
    options.level = levelPath;
    options.dataDir = dataDir;
    app::Session session(options);
    engine::Scene& scene = session.scene();
    std::string error;
    const auto level = app::ChooseLevel(options, scene, error);
    if (!level) return 0;
    app::ScriptedPlay play = app::ScriptedPlay::FromLetters(level->solution);
    steps = 0;
    StepWatcher* watcher = nullptr;
    if (rec) watcher = scene.CreateGameObject("StepWatcher")->AddComponent<StepWatcher>();

    game::ChangeWallTrigger* wall = nullptr;
    auto filling = [&] {
        if (!wall)
            if (engine::GameObject* w = scene.Find(game::ObjectNames::WALL_CONTAINER))
                wall = w->GetComponent<game::ChangeWallTrigger>();
        return wall && wall->allBricksChanged;
    };
    // The frames up to the switch-over count for the busiest frame too (the closing swipe, the
    // switch-over itself), though not for the fill's time.
    Busiest longest;
    for (int f = 0; f < 60 * 60 && !filling(); ++f) {
        const bool playing =
            game::GameManager::instance()->GameState() == game::GameState::Gameplay;
        const auto t0 = Clock::now();
        play.BeforeFrame(scene);
        scene.Frame(kFrame);
        double& slot = playing ? longest.play : longest.start;
        slot = std::max(slot, seconds(t0, Clock::now()));
    }
    engine::GameObject* spot = scene.FindWithTag(game::Tags::CLONE_SPOT);
    if (rec) {
        snapshotSolids(scene, *rec);
        watcher->rec = rec;
        watcher->step = &steps;
        watcher->spawner = spot ? &spot->transform() : nullptr;
    }
    scene.afterFixedStep = [&] { ++steps; };
    double longestFill = 0;
    const double elapsed = rec ? recordFill(scene, play) : fillFrames(scene, play, longestFill);
    longest.play = std::max(longest.play, longestFill);
    if (busiest) *busiest = longest;
    scene.afterFixedStep = nullptr;
    auto* spawner = spot ? spot->GetComponent<game::CloneBalls>() : nullptr;
    balls = spawner ? spawner->howManyBallsSpawned : 0;
    double sum = 0;
    const int children = spot ? spot->transform().childCount() : 0;
    for (int i = 0; i < children; ++i) sum += spot->transform().GetChild(i)->position().y;
    meanHeight = children ? float(sum / children) : 0.0f;
    if (rec) rec->steps = steps;
    return elapsed;
}

std::unique_ptr<btCollisionShape> shapeOf(const Recording::Solid& s) {
    switch (s.kind) {
        case Recording::Solid::Sphere:
            return std::make_unique<btSphereShape>(s.radius);
        case Recording::Solid::Capsule:
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, s.height);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, s.height);
            return std::make_unique<btCapsuleShape>(s.radius, s.height);
        case Recording::Solid::Box:
            break;
    }
    auto box = std::make_unique<btBoxShape>(s.half);
    box->setMargin(std::min(btScalar(0.04), btScalar(0.2) * s.half[s.half.minAxis()]));
    return box;
}

// The timed steps of the bare world, with the balls entering and coming to rest where the game's
// did. scripts/bench counts their instructions under callgrind by the function's name.
BENCH_COUNTED double bareSteps(bench::BareWorld& bare, const Recording& rec) {
    const btScalar angularDamping = bench::BareWorld::Damping(kAngularDrag, kStep);
    size_t nextBall = 0, nextRest = 0;
    const auto start = Clock::now();
    for (int step = 0; step < rec.steps; ++step) {
        for (; nextBall < rec.balls.size() && rec.balls[nextBall].step <= step; ++nextBall) {
            const Recording::Ball& b = rec.balls[nextBall];
            bare.shapes.push_back(std::make_unique<btSphereShape>(b.radius));
            bare.AddBall(*bare.shapes.back(), b.mass, b.at, kAngularDrag, kStep);
        }
        for (; nextRest < rec.rests.size() && rec.rests[nextRest].step <= step; ++nextRest) {
            btRigidBody* b = bare.balls[size_t(rec.rests[nextRest].ball)];
            // The game's drag of 2000 leaves no speed going into the solver, gravity's included.
            b->setDamping(1, angularDamping);
            b->setGravity(btVector3(0, 0, 0));
            b->setAngularFactor(0);
            b->setAngularVelocity(btVector3(0, 0, 0));
        }
        bare.Step(kStep);
    }
    return seconds(start, Clock::now());
}

// The same bodies and steps in bare Bullet; returns its time and the balls' mean height.
double bareRun(const Recording& rec, float& meanHeight) {
    bench::BareWorld bare;
    for (const Recording::Solid& s : rec.solids) bare.AddSolid(shapeOf(s), s.pose);
    const double elapsed = bareSteps(bare, rec);
    meanHeight = bare.MeanBallHeight();
    return elapsed;
}

void BM_CloneFill400(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    bench::ScratchFolder folder("fill");
    const std::string levelPath = folder.path() + "/fill.txt";
    std::ofstream(levelPath) << kLevel;
    Recording rec;
    int steps = 0, balls = 0;
    float engineHeight = 0, bareHeight = 0;
    engineRun(levelPath, folder.path(), &rec, steps, balls, engineHeight);
    double engineTotal = 0, bareTotal = 0;
    bool engineFirst = true;
    for (auto _ : state) {
        double e = 0, b = 0;
        // Alternate which goes first, so that neither always finds the caches warm.
        if (engineFirst) {
            e = engineRun(levelPath, folder.path(), nullptr, steps, balls, engineHeight);
            b = bareRun(rec, bareHeight);
        } else {
            b = bareRun(rec, bareHeight);
            e = engineRun(levelPath, folder.path(), nullptr, steps, balls, engineHeight);
        }
        engineFirst = !engineFirst;
        engineTotal += e;
        bareTotal += b;
        state.SetIterationTime(e);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ratio"] = engineTotal / bareTotal;
    state.counters["engine_ms_per_step"] = 1000 * engineTotal / (n * steps);
    state.counters["bare_ms_per_step"] = 1000 * bareTotal / (n * rec.steps);
    state.counters["steps"] = steps;
    state.counters["balls"] = balls;
    state.counters["bare_balls"] = static_cast<double>(rec.balls.size());
    state.counters["bare_rests"] = static_cast<double>(rec.rests.size());
    state.counters["solids"] = static_cast<double>(rec.solids.size());
    // Both fills should end alike: a check that the two runs did the same work.
    state.counters["engine_mean_y"] = engineHeight;
    state.counters["bare_mean_y"] = bareHeight;
    engine::Log::SetConsoleEnabled(true);
}

// The heaviest legal level through the whole game: its busiest frame of play, from the menu's
// tap to the win screen (the median over the runs of each run's longest frame), against half the
// 16.7 ms of a 60 Hz frame, leaving room for a phone's slower core; and apart, the longest frame
// while the level is built behind the menu.
void BM_HeaviestLevelFrame(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    bench::ScratchFolder folder("ring");
    const std::string levelPath = folder.path() + "/ring.txt";
    std::ofstream(levelPath) << ringLevel();
    std::vector<double> play, start;
    int steps = 0, balls = 0;
    float height = 0;
    double total = 0;
    for (auto _ : state) {
        Busiest longest;
        const double e =
            engineRun(levelPath, folder.path(), nullptr, steps, balls, height, &longest);
        play.push_back(longest.play);
        start.push_back(longest.start);
        total += e;
        state.SetIterationTime(e);
    }
    const auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    constexpr double kBudgetMs = 1000.0 / 60.0;
    const double busiest = median(play);
    state.counters["busiest_ms"] = 1000 * busiest;
    state.counters["budget_share"] = 1000 * busiest / kBudgetMs;
    state.counters["start_ms"] = 1000 * median(start);
    state.counters["mean_ms_per_step"] = 1000 * total / (double(state.iterations()) * steps);
    state.counters["steps"] = steps;
    state.counters["balls"] = balls;
    engine::Log::SetConsoleEnabled(true);
}

}  // namespace

BENCHMARK(BM_HeaviestLevelFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::BenchIterations(5));

BENCHMARK(BM_CloneFill400)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::BenchIterations(6));
