// The busiest frame the game draws: a closed wall around 400 balls, confetti in the air and the
// win card on the canvas, at a phone's 1080 x 1920. Reports the draw calls per frame and the
// CPU time of a frame as a share of the 16.7 ms a 60 Hz frame may take.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "app/GlWindow.h"
#include "demo/DemoScene.h"
#include "engine/core/Scene.h"
#include "render/DrawList.h"
#include "render/Gl.h"
#include "render/RenderTarget.h"
#include "render/Renderer.h"
#include "render/SceneGatherer.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;

double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

struct World {
    std::unique_ptr<app::GlWindow> window;
    std::unique_ptr<engine::Scene> scene;
    std::unique_ptr<render::Renderer> renderer;
    render::RenderTarget target;
    std::string error;

    int width, height;

    World(int balls, int w, int h, const render::RenderSettings& settings = {})
        : width(w), height(h) {
        app::GlWindow::Config config;
        config.width = config.height = 64;
        config.visible = false;
        config.vsync = false;
        window = app::GlWindow::Create(config, error);
        if (!window) return;
        scene = std::make_unique<engine::Scene>();
        demo::DemoScene::Options o;
        o.enclosure = true;
        o.balls = balls;
        o.characterState = "Stickman_Victory_Dance";
        demo::DemoScene::Build(*scene, o);
        scene->input().SetScreenSize(width, height);
        for (int i = 0; i < 45; ++i) scene->Frame(1.0 / 60.0);  // confetti in the air
        renderer = std::make_unique<render::Renderer>(settings);
        target.Resize(width, height, 0);
    }
};

void counters(benchmark::State& state, const render::FrameStats& s) {
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["instances"] = static_cast<double>(s.instances);
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["particles"] = static_cast<double>(s.particles);
    state.counters["canvas_quads"] = static_cast<double>(s.uiQuads);
}

// Walking the scene and building the batches: the renderer's own CPU work, no GL.
void BM_GatherBusiestFrame(benchmark::State& state) {
    World w(static_cast<int>(state.range(0)), 1080, 1920);
    if (!w.window) {
        state.SkipWithError(w.error.c_str());
        return;
    }
    render::SceneGatherer gatherer;
    render::DrawList list;
    double total = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        gatherer.Gather(*w.scene, 1.0f / 60.0f, list);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                     .count();
        benchmark::DoNotOptimize(list.particles.data());
    }
    size_t instances = 0;
    for (size_t b = 0; b < render::kBatchCount; ++b)
        instances += list.instanceCount(static_cast<render::Batch>(b));
    state.counters["instances"] = static_cast<double>(instances);
    state.counters["particles"] = static_cast<double>(list.particles.size());
    const double ms = total / static_cast<double>(state.iterations());
    state.counters["gather_ms"] = ms;
    state.counters["budget_share"] = ms / kBudgetMs;
}

// A whole frame as the front end runs it: the scene's frame and the renderer's submission, then
// (counted apart) the wait until the GL has finished the picture. With a software GL (llvmpipe
// on a machine without a GPU) the driver shades vertices on the submitting thread, so the
// submission time there holds work a phone's GPU does.
void BM_DrawBusiestFrame(benchmark::State& state) {
    // The fourth argument takes features away, to show what each costs: 1 no multisampling,
    // 2 no shadows.
    render::RenderSettings settings;
    if (state.range(3) & 1) settings.samples = 0;
    if (state.range(3) & 2) settings.shadows = false;
    World w(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
            static_cast<int>(state.range(2)), settings);
    if (!w.window) {
        state.SkipWithError(w.error.c_str());
        return;
    }
    double wall = 0.0, thread = 0.0, gpuWait = 0.0, sceneMs = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = threadCpuMs();
        w.scene->BeginFrame(1.0 / 60.0);
        const auto t1 = std::chrono::steady_clock::now();
        w.renderer->Draw(*w.scene, w.width, w.height, 1.0f / 60.0f, w.target.framebuffer());
        w.scene->EndFrame();
        const auto t2 = std::chrono::steady_clock::now();
        const double c1 = threadCpuMs();
        glFinish();
        const auto t3 = std::chrono::steady_clock::now();
        sceneMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        wall += std::chrono::duration<double, std::milli>(t2 - t0).count();
        thread += c1 - c0;
        gpuWait += std::chrono::duration<double, std::milli>(t3 - t2).count();
    }
    const double n = static_cast<double>(state.iterations());
    counters(state, w.renderer->stats());
    state.counters["scene_ms"] = sceneMs / n;
    state.counters["frame_ms"] = wall / n;
    state.counters["thread_cpu_ms"] = thread / n;
    state.counters["gl_finish_ms"] = gpuWait / n;
    state.counters["budget_share"] = wall / n / kBudgetMs;
}

BENCHMARK(BM_GatherBusiestFrame)->Arg(400)->Arg(50)->Unit(benchmark::kMillisecond);
// Balls, the picture's width and height (a phone's screen, the desktop window), features off.
BENCHMARK(BM_DrawBusiestFrame)
    ->Args({400, 1080, 1920, 0})
    ->Args({50, 1080, 1920, 0})
    ->Args({400, 540, 960, 0})
    ->Args({400, 540, 960, 1})
    ->Args({400, 540, 960, 2})
    ->Args({400, 540, 960, 3})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
