// The level solver over every shipped level: positions explored per second, and the time for the
// whole set against the 16.7 ms of one frame at 60 Hz. Argument 1 explores every reachable
// position (as brickloop-solve does, for the dead-end figures); 0 stops at the layer of the first
// win (as autoplay does).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/io/Resources.h"
#include "solver/LevelFiles.h"
#include "solver/Solver.h"

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;

void BM_SolveLevelSet(benchmark::State& state) {
    std::vector<game::LevelFile> levels;
    for (const std::string& file :
         solver::ReadLevelList(engine::Resources::Resolve("_Configuration/Levels.json")))
        levels.push_back(solver::ReadLevelFile(file));
    solver::SolveLimits limits;
    limits.exploreAll = state.range(0) != 0;
    size_t states = 0;
    int solved = 0;
    double totalMs = 0;
    for (auto _ : state) {
        states = 0;
        solved = 0;
        const auto start = std::chrono::steady_clock::now();
        for (const game::LevelFile& level : levels) {
            const solver::SolveResult r = solver::Solve(level, limits);
            states += r.states;
            solved += r.solvable ? 1 : 0;
            benchmark::DoNotOptimize(r.swipes.data());
        }
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        totalMs += ms;
        state.SetIterationTime(ms / 1000.0);
    }
    const double setMs = totalMs / static_cast<double>(state.iterations());
    state.counters["levels"] = static_cast<double>(levels.size());
    state.counters["solved"] = solved;
    state.counters["states"] = static_cast<double>(states);
    state.counters["states_per_s"] = static_cast<double>(states) / (setMs / 1000.0);
    state.counters["set_ms"] = setMs;
    // The whole set as a share of one frame.
    state.counters["frame_share"] = setMs / kFrameMs;
}

}  // namespace

BENCHMARK(BM_SolveLevelSet)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMicrosecond);
