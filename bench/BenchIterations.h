#pragma once

#include <cstdlib>

namespace bench {

/// Iterations of a benchmark: `fallback`, or BRICKLOOP_BENCH_ITERATIONS when it is set
/// (scripts/bench sets 1 to count instructions under callgrind, where every iteration costs fifty).
inline int BenchIterations(int fallback) {
    const char* text = std::getenv("BRICKLOOP_BENCH_ITERATIONS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : fallback;
}

}  // namespace bench
