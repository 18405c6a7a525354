// The level solver over every shipped level: positions explored per second, and the time for the
// whole set against the 16.7 ms of one frame at 60 Hz. Argument 1 explores every reachable
// position (as brickloop-solve does, for the dead-end figures); 0 stops at the layer of the first
// win (as autoplay does). And the memory a position takes on the largest map the rules allow.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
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

// A 40 x 40 map with obstacles scattered over it and bricks to spare: more positions than the
// search is let hold.
game::LevelFile largeMap() {
    std::string map = "title Large\nbricks 99\nmap\n";
    for (int row = 0; row < 40; ++row) {
        std::string line(40, '.');
        for (int col = 0; col < 40; ++col)
            if (row == 0 || row == 39 || col == 0 || col == 39 || (row * 7 + col * 13) % 9 == 0)
                line[size_t(col)] = '#';
        if (row == 20) line[20] = 'S';
        map += line + "\n";
    }
    return game::LevelFile::Parse(map, "large.txt");
}

// Resident memory in kB: the peak since the last reset, and now.
long statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == field) {
            status >> value;
            return value;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// The solver's memory a position on the 40 x 40 map: the peak resident memory while it holds
// 400,000 positions, over that number, against what BytesPerState says it may take at most.
void BM_SolverMemoryLargeMap(benchmark::State& state) {
    const game::LevelFile level = largeMap();
    solver::SolveLimits limits;
    limits.maxStates = 400'000;
    double perState = 0;
    size_t states = 0;
    for (auto _ : state) {
        std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from now
        const long before = statusKb("VmRSS:");
        const solver::SolveResult r = solver::Solve(level, limits);
        const long peak = statusKb("VmHWM:");
        states = r.states;
        perState = 1024.0 * double(peak - before) / double(r.states);
        benchmark::DoNotOptimize(r.swipes.data());
    }
    state.counters["states"] = double(states);
    state.counters["bytes_per_state"] = perState;
    state.counters["bound_bytes_per_state"] = double(solver::BytesPerState(solver::Board(level)));
}

}  // namespace

BENCHMARK(BM_SolverMemoryLargeMap)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolveLevelSet)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMicrosecond);
