// Every shipped level played headless with the solver's solution, through the whole game (set-up,
// solve, the menu tap, the swipes, the balls, the win screen), as `brickloop --headless
// --autoplay` plays it. The reference is real time: game seconds simulated per wall-clock second.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <string>

#include "bench/BenchIterations.h"
#include "bench/Counted.h"
#include "bench/LevelSet.h"
#include "bench/ScratchFolder.h"
#include "engine/io/Log.h"

namespace {

double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The whole level set, one level after the other; returns its wall-clock seconds. scripts/bench
// counts its instructions under callgrind by its name.
BENCH_COUNTED double playAll(size_t count, const std::string& dataDir, bench::LevelSetPlay& play) {
    play = {};
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    for (size_t n = 1; n <= count; ++n) bench::PlayLevel(n, dataDir, play, error);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_AutoplayAllLevels(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const size_t count = bench::LevelCount();
    bench::ScratchFolder folder("autoplay");
    double wall = 0, cpu = 0, game = 0;
    long long frames = 0;
    int won = 0;
    for (auto _ : state) {
        bench::LevelSetPlay play;
        const double c0 = cpuSeconds();
        const double w = playAll(count, folder.path(), play);
        cpu += cpuSeconds() - c0;
        wall += w;
        game += play.gameSeconds;
        frames += play.frames;
        won = play.won;
        state.SetIterationTime(w);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["levels"] = static_cast<double>(count);
    state.counters["won"] = won;
    state.counters["game_s"] = game / n;
    state.counters["frames"] = static_cast<double>(frames) / n;
    // Simulated seconds per wall-clock second: the ratio to real time.
    state.counters["x_real_time"] = game / wall;
    // The same on the process's CPU time, which a loaded machine disturbs less.
    state.counters["x_real_time_cpu"] = game / cpu;
    state.counters["us_per_frame"] = 1e6 * wall / static_cast<double>(frames);
    engine::Log::SetConsoleEnabled(true);
}

}  // namespace

BENCHMARK(BM_AutoplayAllLevels)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::BenchIterations(3));
