#pragma once

/// Marks a function whose instructions scripts/bench counts under callgrind by its name: never
/// inlined, and never folded into another with the same body.
#if defined(__clang__)
#define BENCH_COUNTED __attribute__((noinline))
#else
#define BENCH_COUNTED __attribute__((noipa))
#endif
