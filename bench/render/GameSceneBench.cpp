// The renderer's own CPU work on the game's own scene: the filling wall of the heaviest moment
// played through the whole game to its win screen (the wall, the tower, the character, 411 balls,
// confetti, the win card), and the same with balls added from the game's own ball up to 2,000.
// A drawn frame walks the scene and builds the batches; a frame a picture run does not draw only
// follows the figures.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "app/LevelChoice.h"
#include "app/ScriptedPlay.h"
#include "app/Session.h"
#include "bench/FillLevel.h"
#include "bench/ScratchFolder.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "game/core/GameManager.h"
#include "game/core/Tags.h"
#include "game/outcome/CloneBalls.h"
#include "render/DrawList.h"
#include "render/SceneGatherer.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;

// The game at the win screen of the fill, with `balls` balls in the wall.
struct WonFill {
    bench::ScratchFolder folder{"render"};
    std::unique_ptr<app::Session> session;
    int balls = 0;

    explicit WonFill(int wanted) {
        engine::Log::SetConsoleEnabled(false);
        const std::string level = folder.path() + "/fill.txt";
        std::ofstream(level) << bench::kFillLevel;
        app::Options options;
        options.headless = true;
        options.autoplay = true;
        options.level = level;
        options.dataDir = folder.path();
        session = std::make_unique<app::Session>(options);
        engine::Scene& scene = session->scene();
        std::string error;
        const auto choice = app::ChooseLevel(options, scene, error);
        if (!choice) return;
        app::ScriptedPlay play = app::ScriptedPlay::FromLetters(choice->solution);
        scene.input().SetScreenSize(1080, 1920);
        for (int f = 0; f < 60 * 60; ++f) {
            play.BeforeFrame(scene);
            scene.Frame(1.0 / 60.0);
            if (game::GameManager::instance()->GameState() == game::GameState::GameOverWin) break;
        }
        engine::GameObject* spot = scene.FindWithTag(game::Tags::CLONE_SPOT);
        auto* spawner = spot->GetComponent<game::CloneBalls>();
        // More of the game's own ball, in layers over the wall's inside.
        for (int i = spawner->howManyBallsSpawned; i < wanted; ++i) {
            const int layer = i / 800, row = (i % 800) / 40, col = i % 40;
            const engine::Vector3 at{spawner->xmin + 0.25f + 0.5f * float(col),
                                     0.25f + 0.5f * float(layer),
                                     spawner->zmin + 0.25f + 0.5f * float(row)};
            scene.Instantiate(*spawner->sphereToSpawn, at, engine::Quaternion::identity(),
                              spawner->transform());
        }
        balls = spot->transform().childCount();
        engine::Log::SetConsoleEnabled(true);
    }
};

// Argument: the balls. The scene walk and the batches of a drawn frame, no GL.
void BM_GatherGameScene(benchmark::State& state) {
    WonFill fill(int(state.range(0)));
    engine::Scene& scene = fill.session->scene();
    render::SceneGatherer gatherer;
    render::DrawList list;
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        gatherer.Gather(scene, 1.0f / 60.0f, list);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                     .count();
        benchmark::DoNotOptimize(list.particles.data());
    }
    const double ms = total / double(state.iterations());
    state.counters["balls"] = fill.balls;
    state.counters["mesh_renderers"] = double(list.meshRenderers);
    state.counters["gather_ms"] = ms;
    state.counters["budget_share"] = ms / kBudgetMs;
}

// The same scene, a frame that a picture run does not draw: only the figures are followed.
void BM_ObserveGameScene(benchmark::State& state) {
    WonFill fill(int(state.range(0)));
    engine::Scene& scene = fill.session->scene();
    render::SceneGatherer gatherer;
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        gatherer.Observe(scene, 1.0f / 60.0f);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                     .count();
    }
    const double ms = total / double(state.iterations());
    state.counters["balls"] = fill.balls;
    state.counters["observe_ms"] = ms;
    state.counters["budget_share"] = ms / kBudgetMs;
}

}  // namespace

BENCHMARK(BM_GatherGameScene)->Arg(400)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObserveGameScene)->Arg(400)->Arg(2000)->Unit(benchmark::kMillisecond);
